/*
 * Gives the handler type for events that pass only their sender.
 */
#pragma once
#include "platform/vcl/TClosure.h"

class TObject;

using TNotifyEvent = TClosure<void(TObject* Sender)>;
