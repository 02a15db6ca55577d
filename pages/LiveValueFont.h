#pragma once
#include <QString>

class TCustomPanel;
using TPanel = TCustomPanel;

// The font height (a positive cell height in pixels) at which Text fills
// most of the panel without running past its width; never below 14. With
// Force the panel takes it, otherwise it only ever gets smaller.
int FitLiveValueFont(TPanel* Panel, const QString& Text, bool Force);
