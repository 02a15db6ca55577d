#pragma once
#include "platform/vcl/TForm.h"

class TButton;
class TMemo;
class TCustomPanel;
using TPanel = TCustomPanel;

// The messages of a running calibration: a failure (red), a question with
// the buttons to continue or to end the calibration (yellow) or a success
// (green).
class TFrmKalibracjaPomijanie : public TForm {
    Q_OBJECT
public:
    enum TMessageKind { mkFailure = 0, mkQuestion = 1, mkSuccess = 2 };

    explicit TFrmKalibracjaPomijanie(TComponent* AOwner);

    void SetMessageKind(int Kind);
    int MessageKind = mkFailure;

    TPanel* pnlGlowny;
    TMemo* rchedtKomunikat;
    TPanel* pnlPrzyciski;
    TButton* btnZamknijOkno;
    TButton* btnKontynuuj;
    TButton* btnPrzerwijKalibracje;

protected:
    void DoShow() override;
};
