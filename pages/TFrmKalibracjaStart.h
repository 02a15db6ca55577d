#pragma once
#include "platform/vcl/TForm.h"

#include <QString>
#include <functional>

class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TMemo;
class TCustomPanel;
using TPanel = TCustomPanel;

// The calibration options window: what the calibration will do, the
// settings it depends on (their editors are placed into the host panels by
// the main window) and the options the user chooses before starting it.
class TFrmKalibracjaStart : public TForm {
    Q_OBJECT
public:
    explicit TFrmKalibracjaStart(TComponent* AOwner);

    void SetStartHandler(TNotifyEvent Handler) { OnStart = Handler; }
    // The engine speed as the live values show it, "-" while none is known.
    std::function<QString()> EngineSpeedText;
    // The engine speed box reads EngineSpeedText anew.
    void ShowEngineSpeed();
    void btnStartKalibracjaClick(TObject* Sender);
    void btnStopKalibracjaClick(TObject* Sender);

    TGroupBox* Panel1;
    TMemo* Memo1;
    TGroupBox* Panel3;
    TPanel* pnlTypSilnika;
    TPanel* pnlIloscCylindrow;
    TPanel* pnlTypWtrysku;
    TGroupBox* Panel4;
    TPanel* pnlCylindrowNaCewke;
    TPanel* pnlPoziomObrotow;
    TEdit* edtObroty;
    TGroupBox* Panel5;
    TPanel* pnlTypWtryskuWykryty;
    TGroupBox* Panel6;
    TPanel* pnlKalibracjaAlgorytm;
    TPanel* pnlWtryskiwaczGazowy;
    TPanel* pnlRodzajPaliwa;
    TPanel* pnlBlokadaDotryskow;
    TGroupBox* Panel29;
    TPanel* grdpnlTempCisKalibracji;
    TPanel* Panel37;
    TPanel* Panel38;
    TGroupBox* Panel2;
    TCheckBox* chbxSprawdzenieNastaw;
    TCheckBox* chbxTestPodlaczenia;
    TCheckBox* chbxKalibracjaWolneObroty;
    TCheckBox* chbxBezKontroliCisnienia;
    TCheckBox* chbxWszystkieWtryskiwaczeJednoczesnie;
    TButton* btnStartKalibracja;
    TButton* btnStopKalibracja;

    TNotifyEvent OnStart;

private:
    TPanel* EditorHost(TWinControl* Parent, const char* Name);
};
