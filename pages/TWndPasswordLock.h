#pragma once
#include "platform/vcl/TForm.h"

#include <array>

class TButton;
class TCheckBox;
class TEdit;
class TImage;
class TLabel;
class TPasteRefusingEdit;
class TCustomPanel;
using TPanel = TCustomPanel;

// The controller's working-time lock: asks for the password, twice while
// unlocked, and shows whether the controller reports itself locked. What
// the button does is bound by the main window.
class TWndPasswordLock : public TForm {
    Q_OBJECT
public:
    explicit TWndPasswordLock(TComponent* AOwner);

    TLabel* Label3;
    TImage* Image1;
    TImage* Image2;
    TLabel* Label5;
    TLabel* Label6;
    TCheckBox* CheckBox1;
    TLabel* Label4;
    TLabel* Label7;
    TPanel* Panel1;
    TLabel* Label1;
    TEdit* Edit1;
    TPanel* Panel2;
    TLabel* Label2;
    TPasteRefusingEdit* Edit2;
    TButton* Button1;

    bool Locked() const { return FLocked; }
    void ClearPasswords();
    void SetLockedState(bool Locked);
    // Index 0 the caption while unlocked, 1 while locked; others are ignored.
    void SetButtonCaption(unsigned Index, const QString& Text);

protected:
    void DoShow() override;
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;

private:
    void RefreshButtonCaption();
    void ValidatePasswordInput();
    void CheckBox1Click(TObject* Sender);

    bool FLocked = false;
    std::array<QString, 2> FButtonCaptions;
};

extern TWndPasswordLock* WndPasswordLock;
