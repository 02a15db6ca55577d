#pragma once
#include "platform/vcl/TAdvStringGrid.h"

#include <QString>

class TButton;
class TCustomImageList;
class TFrmGui;
class TMemo;
class TProgressBar;
class TRadioButton;
class TWinControl;
class TCustomPanel;
using TPanel = TCustomPanel;

// The controls of the three firmware lists: the controller's on the
// firmware page with its variant buttons, the OBD module's on its tab and
// the switch panel's on the switch-panel page, each with refresh, upload
// and choose-file buttons.
class TFirmwarePage {
public:
    explicit TFirmwarePage(TFrmGui& Gui);

    // Index 0 a file on disk, the last one the program's own icon.
    TCustomImageList* imglstIkonyFirmware;
    TPanel* pnlWariantFirmware;
    TRadioButton* rdbtnZwykle;
    TRadioButton* rdbtnMasterSlave;
    TRadioButton* rdbtnSumowanieWtryskow;
    TRadioButton* RadioButton1;
    TAdvStringGrid* asgridFirmware;
    TButton* Button2;
    TButton* btnWgrajFirmware;
    TButton* Button3;
    TAdvStringGrid* asgridFirmwareModulObd;
    TButton* Button5;
    TButton* btnWgrajFirmwareOBD;
    TButton* Button4;
    TAdvStringGrid* AdvStringGrid1;
    TButton* Button6;
    TButton* btnWymianaFirmwareCentralka;
    TButton* Button11;
    TMemo* Memo1;
    TProgressBar* pBarWymianaFirmwareCentralka;

    // The newest images first, as the heading's sort mark shows.
    static void SortNewestFirst(TAdvStringGrid& Grid);
    // The grid's columns: 65, 190 and 145 pixels, the file name the rest.
    static void FitColumns(TAdvStringGrid& Grid);
    // Fits again in the grid's new size or font.
    void asgridFirmwareResize(TObject* Sender);
    // A file's row shows its name without the folder, an embedded image's
    // nothing.
    void AdvStringGrid1GetDisplText(TObject* Sender, int Col, int Row, QString& Value);
    // Texts by the user's locale; a row with an empty text goes by its icon:
    // files before embedded images.
    void AdvStringGrid1RawCompare(TObject* Sender, int Col, int Row1, int Row2, int& Result);
    void AdvStringGrid1GetFormat(TObject* Sender, int Col, TSortFormat& Format);

private:
    // A list with its buttons under it, filling the rest of the parent.
    TAdvStringGrid* List(TWinControl* Parent, const char* Grid, const char* Refresh, const char* Upload,
        const char* Choose, TButton*& RefreshButton, TButton*& UploadButton, TButton*& ChooseButton);

    TFrmGui& FGui;
};
