#pragma once
#include "platform/vcl/TForm.h"

class TButton;
class TCustomPanel;
using TPanel = TCustomPanel;
class TRichEdit;
class TStatusBar;

// Asked when both a controller that reads OBD itself and an OBD module were
// found: which of them reads OBD. The window is left only through its
// buttons (modal results -1, the controller, and -2, the module).
class TFrmSposobObslugiObd : public TForm {
    Q_OBJECT
public:
    explicit TFrmSposobObslugiObd(TComponent* AOwner);

    TPanel* Panel1;
    TButton* btnWyborSterownik;
    TButton* btnWyborModul;
    TRichEdit* RichEdit1;
    TStatusBar* StatusBar1;

    // Refuses every close: the user has to choose.
    void FormCloseQuery(TObject* Sender, bool& CanClose);
};
