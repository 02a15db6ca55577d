#pragma once
#include "platform/vcl/TForm.h"
#include "platform/vcl/TShiftState.h"

#include <array>
#include <cstdint>
#include <functional>

class TButton;
class TCheckBox;
class TCustomImageList;
class TGroupBox;
class THotKeyEdit;
class TLabel;
class TCustomPanel;
using TPanel = TCustomPanel;

// The program's options: the hot keys that open the main window's pages
// and the option check boxes. A hot-key field captures the combination the
// user presses on it; every change is reported at once.
class TFrmUstawieniaProgramu : public TForm {
    Q_OBJECT
public:
    // The eleven stored rows and a twelfth that stays hidden.
    static constexpr int RowCount = 12;
    static constexpr int StoredRows = 11;

    struct THotKeyRow {
        TLabel* Name = nullptr;
        THotKeyEdit* Edit = nullptr;
        TButton* Clear = nullptr;
        std::uint32_t Code = 0;
    };

    explicit TFrmUstawieniaProgramu(TComponent* AOwner);
    ~TFrmUstawieniaProgramu() override;

    TPanel* Panel1;
    TGroupBox* GroupBox1;
    TGroupBox* GroupBox2;
    TGroupBox* GroupBox3;
    TGroupBox* GroupBox4;
    TCheckBox* chbxKomunikatZamkniecia;
    TCheckBox* cbxUruchom1Program;
    TCheckBox* chbxMapClearAsk;
    TCheckBox* CheckBox9;
    TCheckBox* CheckBox1;
    TCheckBox* CheckBox10;
    TCheckBox* chbxPolozenieOkna;
    TCheckBox* CheckBox3;
    TCheckBox* CheckBox2;
    TButton* btnZamknijOkno;
    TButton* btnUstawieniaFabryczne;
    TButton* Button2;
    TCustomImageList* ImageList1;

    const THotKeyRow& Row(int Index) const { return FRows[static_cast<std::size_t>(Index)]; }
    // The row's code and its text, without a change report.
    void SetHotKey(int Index, std::uint32_t Code);
    bool Capturing() const { return FCapturing; }
    void SetCapturing(bool Value) { FCapturing = Value; }

    // After every change of an option or a hot key.
    std::function<void()> OnOptionChange;
    // A new hot key another row has: that row's key text and function name;
    // true moves the key.
    std::function<bool(const QString& KeyText, const QString& Function)> OnHotKeyConflict;

protected:
    void DoShow() override;
    // Enter on the check boxes and buttons takes the options, Escape
    // cancels them.
    void KeyDown(std::uint16_t& Key, TShiftState Shift) override;

private:
    bool ShowHotKey(THotKeyRow& Row, std::uint32_t Code);
    void BeginCapture(THotKeyRow& Row);
    void EndCapture(THotKeyRow& Row, std::uint32_t Code);
    void CancelCapture(THotKeyRow& Row) { EndCapture(Row, Row.Code); }
    void AssignHotKey(THotKeyRow& Row, std::uint32_t Code);
    void HandleHotKeyKey(THotKeyRow& Row, std::uint16_t Key, TShiftState Shift, bool Down);
    THotKeyRow& RowOf(const QObject* Control);
    void ClearClick(TObject* Sender);
    void OptionChange(TObject* Sender);
    void CheckBox3Click(TObject* Sender);

    std::array<THotKeyRow, RowCount> FRows;
    bool FCapturing = false;
};
