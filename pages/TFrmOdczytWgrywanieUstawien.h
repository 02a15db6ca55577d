#pragma once
#include "platform/vcl/TForm.h"

#include <array>

class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;

// The settings-file window: whether a settings archive is only read into the
// program (mode 0) or also written to the controller (mode 1), and which of
// its eight parts are written.
class TFrmOdczytWgrywanieUstawien : public TForm {
    Q_OBJECT
public:
    enum TMode { tmRead = 0, tmUpload = 1 };
    static constexpr int PartCount = 8;

    explicit TFrmOdczytWgrywanieUstawien(TComponent* AOwner);

    void ApplyModeSelection();
    void UpdateNextButton();
    void chbxNastawyClick(TObject* Sender);
    void btnDalejClick(TObject* Sender);
    void btnAnulujClick(TObject* Sender);
    // The eight part boxes in the order the archive's parts are numbered:
    // settings, vehicle data, petrol map, gas map, RPM, reducer temperature,
    // gas temperature and gas pressure corrections.
    const std::array<TCheckBox*, PartCount>& Parts() const { return FParts; }

    TGroupBox* Panel11;
    TComboBox* cbxTrybPracy;
    TGroupBox* Panel1;
    TCheckBox* chbxNastawy;
    TCheckBox* chbxInformacjeAuta;
    TGroupBox* Panel2;
    TCheckBox* chbxMB;
    TCheckBox* chbxMG;
    TGroupBox* Panel3;
    TCheckBox* chbxKObroty;
    TCheckBox* chbxKTempRed;
    TCheckBox* chbxKTempGazu;
    TCheckBox* chbxKCisGaz;
    TButton* btnDalej;
    TButton* btnAnuluj;

protected:
    void DoShow() override;

private:
    std::array<TCheckBox*, PartCount> FParts{};
    // While the boxes are set by the program their clicks change nothing.
    bool FUpdating = false;
};
