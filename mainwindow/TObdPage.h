#pragma once
#include <Qt>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QString;
class TAdvStringGrid;
class TDtcNames;
class TDtcReactionList;
class TObdTroubleCodes;
class TCustomPanel;
using TPanel = TCustomPanel;
class TFrmGui;
class TObdProtocolEdits;
class TObdValuesWindow;
class TObject;
class TSterownik;
class TTabSheet;
class TWinControl;

// The OBD settings tab: how the vehicle's OBD is reached (state, ECU,
// protocol), the PIDs the vehicle supports with up to ten of them chosen to
// be read, and the OBD controls enabled by the OBD level.
class TObdPage {
public:
    // More boxes than the module reads.
    static constexpr int MaxCheckedPids = 10;

    TObdPage(TFrmGui& Gui, TSterownik& Model, TWinControl* Page);
    ~TObdPage();

    TPanel* pnlObdStanPolaczenia;
    TPanel* pnlObdECU;
    TPanel* pnlProtokolOBD;
    TAdvStringGrid* sgridObdPidy;
    TTabSheet* tbsObdBledy;

    // The three state panels; unless forced only when state or protocol
    // changed.
    void ShowStatus(bool Force);
    // The controls of the page enabled by the OBD level; unless forced only
    // when the level changed.
    void UpdateControls(bool Force);
    // The grid's rows from the PID table; their boxes, colours from the
    // PIDs' flags.
    void FillPidGrid();
    void RefreshPidGrid();
    bool IsPidShown(int Pid) const;

    TObdTroubleCodes& TroubleCodes() const { return *FTroubleCodes; }
    TDtcReactionList& ReactionList() const { return *FReactionList; }
    TObdValuesWindow& ValuesWindow() const { return *FValuesWindow; }
    TObdProtocolEdits& ProtocolEdits() const { return *FProtocolEdits; }
    // The ECU choice by hand changed: the protocol window's address row.
    void EcuChoiceChanged();
    // A live frame: the values window's values.
    void RefreshValuesWindow();
    const TDtcNames& DtcNames() const { return *FDtcNames; }
    // The texts of the page in the language: PID names, the code names and
    // the mode items, the codes listed again.
    void Translate();
    // What the page shows after the pages were shown or hidden by what was
    // found: controls, PIDs, the auto-erase rows and the state.
    void ApplyVisibility();
    // The settings image arrived: the protocol window's edits, the erase
    // counter and the auto-erase rows.
    void SettingsRead();

private:
    TPanel* StatePanel(TWinControl* Parent, const char* Name, const QString& Caption, int Row, int CaptionTag);
    void CheckBoxChange(TObject* Sender, int Col, int Row, bool State);
    void CanEditCell(TObject* Sender, int Row, int Col, bool& CanEdit);
    void CellCursor(TObject* Sender, int Col, int Row, Qt::CursorShape& Cursor);
    void GridResize(TObject* Sender);
    const struct TPidObd* RowPid(int Row) const;
    // The rows' boxes and colours from the PIDs' flags; the live-value ids
    // of the PIDs shown, in row order.
    std::vector<int> RefreshPidRows();
    int CheckedCount() const;

    TFrmGui& FGui;
    TSterownik& FModel;
    int FLastState = -1;
    int FLastLevel = -1;
    std::array<std::uint64_t, 2> FShownPids{};
    std::unique_ptr<TObdProtocolEdits> FProtocolEdits;
    std::unique_ptr<TDtcNames> FDtcNames;
    std::unique_ptr<TDtcReactionList> FReactionList;
    std::unique_ptr<TObdTroubleCodes> FTroubleCodes;
    std::unique_ptr<TObdValuesWindow> FValuesWindow;
};
