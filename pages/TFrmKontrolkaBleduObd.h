#pragma once
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TWinControl.h"

#include <QStringList>

class TCustomPanel;
using TPanel = TCustomPanel;
class TEdit;
class TSpeedButton;

// One OBD trouble code as a row of a list: its running number, its kind,
// the code, its description and a small button that deletes or copies it.
// The row's height and its fields' widths follow its font.
class TFrmKontrolkaBleduObd : public TWinControl {
    Q_OBJECT
public:
    explicit TFrmKontrolkaBleduObd(TComponent* AOwner);

    TEdit* edtLp;
    TEdit* edtRodzaj;
    TEdit* edtBlad;
    TEdit* edtNazwaBledu;
    TPanel* pnlZarzadzanieBledami;
    TSpeedButton* spdbtnUsunBlad;
    TSpeedButton* spdBtnKopiujBlad;

    void LayoutForFont();
    void CenterButtonPanel();
    void ShowManagementButton(bool Show);
    // Copy mode shows the copy button, else the delete button.
    void SetCopyMode(bool Copy);
    void HideKind();
    void ClearCode();
    // The kind field takes the width of the widest of these texts where the
    // font's size alone would give it less.
    void SetKindTexts(const QStringList& Texts);

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FontChanged(TObject* Sender);
    TEdit* Field(const char* Name, TAlign Align, bool TabStop);

    TNotifyEvent FInheritedFontChanged;
    QStringList FKindTexts;
};
