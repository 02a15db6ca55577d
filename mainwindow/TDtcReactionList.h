#pragma once
#include "platform/vcl/TColor.h"

#include <QString>

#include <cstdint>
#include <vector>

class TButton;
class TCustomPanel;
using TPanel = TCustomPanel;
class TDtcNames;
class TFrmGui;
class TFrmKontrolkaBleduObd;
class TLabel;
class TObject;
class TScrollBox;
class TSterownik;
class TWinControl;
namespace Vcl::Morvctrls {
class TMyComboBox;
}

// The auto-erase tab: the trouble codes the controller or the OBD module
// clears in the vehicle on its own, one editable row a code, the mode (only
// the listed codes, any found code, all codes unchecked), the list's write
// and clearing, and the counter of erasures with its reset.
class TDtcReactionList {
public:
    static constexpr TColor InvalidColour = 4235519;

    TDtcReactionList(TFrmGui& Gui, TSterownik& Model, const TDtcNames& Names, TWinControl* Page);

    Vcl::Morvctrls::TMyComboBox* MyComboBox1;
    TButton* btnZapiszListeBledowOBD;
    TButton* btnKasujListeBledow;
    TPanel* pnlLicznikKasowaniaObd;
    TPanel* Panel43;
    TButton* Button1;
    TScrollBox* sbxKasowanieBledowObd;

    const std::vector<TFrmKontrolkaBleduObd*>& Rows() const { return FRows; }

    // The mode items, the rows' hints and the code names in the language.
    void Translate();
    // The bar\'s controls placed for the page\'s width.
    void FitToWidth();
    // Normalises the list, makes as many rows as it can show and fills them.
    void Rebuild(bool RefreshEditors);
    void Fill();
    void EnableRows();
    // The link closed: a list the device did not confirm shows as the device
    // last confirmed it, and the user hears that it may not be stored.
    void LinkClosed();
    // The erase counter from the stored settings.
    void ShowEraseCounter();
    // Takes a code of the trouble-code tab into the list, asking how.
    void CopyCode(const QString& Code);

private:
    // Row index, -1 to write the list as it is, -2 after a change of mode.
    void ApplyEdit(int What);
    // False when the row holds what its slot holds: nothing to write.
    bool ApplyRow(int Row, std::int16_t* List, std::int32_t Size, int Mode);
    void Show(const std::int16_t* List, std::int32_t Size);
    int Mode() const;
    std::int32_t ModeCount() const;
    // The mode items in the language.
    void FillModeCombo();
    TFrmKontrolkaBleduObd* MakeRow(int Index);
    void TranslateHints();
    int RowOf(TObject* Sender) const;
    void ClearRow(int Row);
    void ResetColours(TFrmKontrolkaBleduObd& Row);
    void CodeChange(TObject* Sender);
    void CodeExit(TObject* Sender);
    void DeleteClick(TObject* Sender);
    void ModeSelect(TObject* Sender);
    void SaveClick(TObject* Sender);
    void ClearClick(TObject* Sender);
    void ResetCounterClick(TObject* Sender);
    QString CodeName(const QString& Code) const;

    TFrmGui& FGui;
    TSterownik& FModel;
    TLabel* FCounterCaption;
    const TDtcNames& FNames;
    std::vector<TFrmKontrolkaBleduObd*> FRows;
    // A message box asked while a code is typed takes the focus from its
    // field; that leaving applies nothing.
    bool FInChange = false;
};
