#pragma once
#include "pages/wizard/TCreatorPage.h"

class TGroupBox;

// Wizard page 7: when the controller switches to gas, in four groups of
// three slots. The groups follow the page's font.
class TCreatorPageSwitchConfig : public TCreatorPage {
    Q_OBJECT
public:
    explicit TCreatorPageSwitchConfig(TComponent* AOwner);

    // The header and four groups, each with its caption and three editors
    // as high as the smallest font needs.
    int LeastHeight() const override;

    TCustomGridPanel* GridPanel1;
    TGroupBox* GroupBox1;
    TGroupBox* GroupBox2;
    TGroupBox* GroupBox3;
    TGroupBox* GroupBox4;

private:
    TGroupBox* Group(const char* Name, int Row, int Key, const QString& Text, int FirstSlot);
    void PageFontChanged(TObject* Sender);

    TNotifyEvent FKeptFontChange;
};
