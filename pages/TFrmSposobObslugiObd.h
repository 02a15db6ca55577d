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

    // Offered anew: the button of the way that ranks higher (1 the
    // controller, 2 the module, 0 neither: the buttons stay as they were)
    // answers Enter and Esc, and the window stays until a button was used.
    void Offer(int DefaultWay);
    // The question lapsed (the controller identified itself anew): the
    // window closes without a choice.
    void Withdraw();
    // Refuses closing until the user has chosen.
    void FormCloseQuery(TObject* Sender, bool& CanClose);

private:
    void ButtonClick(TObject* Sender);
    void MakeDefault(TButton* Button);

    bool FChosen = false;
};
