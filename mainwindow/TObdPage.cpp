/*
 * Builds the OBD tab and keeps it in step with the controller model. The constructor makes the
 * state panels, the PID grid and the helpers for protocol edits, trouble codes, reactions and the
 * values window; Translate then fills the grid with its texts. ShowStatus and UpdateControls
 * remember what they last showed and return early while that is unchanged, unless forced. A ticked
 * box only sends the new selection to the model; the set of PIDs shown follows the model's flags
 * at the next RefreshPidGrid.
 */
#include "mainwindow/TObdPage.h"

#include "controller/TSterownik.h"
#include "controls/TMyComboBox.h"
#include "foundation/TDtcNames.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TDtcReactionList.h"
#include "mainwindow/TFirmwarePage.h"
#include "mainwindow/TFormRows.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TObdProtocolEdits.h"
#include "mainwindow/TObdTroubleCodes.h"
#include "mainwindow/TObdValuesWindow.h"
#include "pages/FormParts.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TGridColumns.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TWindowUpdateLock.h"

using FormParts::Make;

namespace {

constexpr int PanelTop = 12, PanelPitch = 28, PanelHeight = 21, PanelWidth = 300;
// Leaves room for the three state rows: 12 + 3 * 28 + 4 = 100.
constexpr int GridTop = PanelTop + 3 * PanelPitch + 4;
constexpr int ChoiceWidth = 60, PidWidth = 50, UnitWidth = 80, NameRoom = 26;
// A TColor has red in its low byte and blue in its third, so 255 is red, 65280 green and 33023
// (0x0080FF) orange.
constexpr TColor FirmwareColour = 0xFF00FF, ErrorColour = 33023, ConnectedColour = 65280, ConnectingColour = 12632256,
                 NoLinkColour = 255;
// A PID's live value: this plus its number.
constexpr int FirstPidValue = 256;
// The state row's caption; the ECU and protocol rows keep their names.
constexpr int StateCaptionTag = 945;
constexpr TColor FixedColour = 0xFFFF, SupportedColour = 8454079, OtherColour = 14737632;
constexpr int ConnectionSection = 3;
// The link result of a connected controller or OBD module.
constexpr int ConnectedLink = 3;
// A PID's name is keyed by its service-01 request.
constexpr char PidNamePrefix[] = "01";

QString ErrorName(std::int32_t Flags)
{
    static const char* const names[]
        = { "1 BUS_ERROR", "2 CAN_ERROR", "3 INIT_ERROR", "4 NO_DATA", "5 DATA_ERROR", "6 MCP_ERROR" };
    // Searched from the top bit down, so the highest flag set gives the name: 0x12 has bits 1 and
    // 4 and reads "5 DATA_ERROR". Flags above bit 5 alone, such as 0x40, fall through to the
    // unknown name.
    for (int bit = 5; bit >= 0; --bit)
        if (Flags & (1 << bit))
            return QString::fromLatin1(names[bit]);
    return QStringLiteral("UNKNOWN_ERROR");
}

QString Hex2(int Value)
{
    return QStringLiteral("%1").arg(Value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TObdPage::TObdPage(TFrmGui& Gui, TSterownik& Model, TWinControl* Page) : FGui(Gui), FModel(Model)
{
    pnlObdStanPolaczenia = StatePanel(Page, "pnlObdStanPolaczenia", QStringLiteral("Состояние"), 0, StateCaptionTag);
    pnlObdECU = StatePanel(Page, "pnlObdECU", QStringLiteral("ECU"), 1, 0);
    pnlProtokolOBD = StatePanel(Page, "pnlProtokolOBD", QStringLiteral("Протокол"), 2, 0);
    sgridObdPidy = Make<TAdvStringGrid>(&Gui, Page, "sgridObdPidy");
    sgridObdPidy->SetBounds(12, GridTop, 600, 300);
    sgridObdPidy->SetAnchors({ akLeft, akTop, akRight, akBottom });
    sgridObdPidy->SetColCount(4);
    sgridObdPidy->SetRowCount(2);
    sgridObdPidy->SetColWidths(0, ChoiceWidth);
    sgridObdPidy->SetColWidths(1, PidWidth);
    sgridObdPidy->SetColWidths(3, UnitWidth);
    sgridObdPidy->OnCheckBoxChange
        = [this](TObject* Sender, int Col, int Row, bool State) { CheckBoxChange(Sender, Col, Row, State); };
    sgridObdPidy->OnCanEditCell
        = [this](TObject* Sender, int Row, int Col, bool& CanEdit) { CanEditCell(Sender, Row, Col, CanEdit); };
    sgridObdPidy->OnCellCursor
        = [this](TObject* Sender, int Col, int Row, Qt::CursorShape& Cursor) { CellCursor(Sender, Col, Row, Cursor); };
    sgridObdPidy->OnResize = TNotifyEvent(this, &TObdPage::GridResize);
    sgridObdPidy->OnFontChanged = TNotifyEvent(this, &TObdPage::GridResize);
    // Stays disabled until UpdateControls finds a level above 4.
    sgridObdPidy->SetEnabled(false);
    // The PIDs' rows come with the main window's first translation, at its
    // first showing: no language is loaded yet here, and filling the grid
    // now would only be done again then.
    FProtocolEdits = std::make_unique<TObdProtocolEdits>(Model, *Gui.FrmProtokolOBD);
    // The names come first because the reaction list and the trouble codes are built on references
    // to them, and the trouble codes take the reaction list as well. The header declares the
    // members in the same order, so they are destroyed in reverse and no reference outlives its
    // object.
    FDtcNames = std::make_unique<TDtcNames>();
    FDtcNames->Load(Gui.LanguageModule()->CurrentLanguage());
    FReactionList = std::make_unique<TDtcReactionList>(Gui, Model, *FDtcNames, Gui.tbsKasowanieBledowObd);
    tbsObdBledy = dynamic_cast<TTabSheet*>(Gui.FindComponent(QStringLiteral("tbsObdBledy")));
    FTroubleCodes = std::make_unique<TObdTroubleCodes>(Gui, Model, *FDtcNames, *FReactionList, tbsObdBledy);
    FReactionList->Rebuild(false);
    FValuesWindow = std::make_unique<TObdValuesWindow>(Gui, Model);
}

// Defined here and not in the header, where the helpers are only forward declared: a unique_ptr
// needs the complete type to delete it.
TObdPage::~TObdPage() = default;

TPanel* TObdPage::StatePanel(TWinControl* Parent, const char* Name, const QString& Caption, int Row, int CaptionTag)
{
    auto* label = Make<TLabel>(&FGui, Parent, "", CaptionTag, Caption);
    label->SetBounds(12, PanelTop + Row * PanelPitch, TFormRows::CaptionWidth, PanelHeight);
    auto* panel = Make<TPanel>(&FGui, Parent, Name);
    panel->SetBounds(12 + TFormRows::CaptionWidth + TFormRows::Gap, PanelTop + Row * PanelPitch, PanelWidth,
        PanelHeight);
    // With the parent's background drawn through, the colour ShowStatus sets would not show.
    panel->SetParentBackground(false);
    panel->SetBevelOuter(bvLowered);
    panel->SetCaption(QStringLiteral("-"));
    return panel;
}

void TObdPage::ShowStatus(bool Force)
{
    const TObdSide& obd = FModel.Obd();
    // The OBD side is reached through the link: off the link, what it last
    // reported is no longer its state.
    const bool linked = FModel.LinkResult() == ConnectedLink;
    // Packs link state, protocol and link into one number to compare: link state 3, protocol 6 and
    // a working link give (3 * 256 + 6) * 2 + 1 = 1549. Losing the link changes the lowest bit, so
    // it redraws even when the OBD side's values stay the same.
    const int state = (obd.LinkState * 256 + obd.ProtocolIndex()) * 2 + (linked ? 1 : 0);
    if (!Force && state == FLastState)
        return;
    FLastState = state;
    const TModulJezyka& texts = *FGui.LanguageModule();
    auto connection
        = [&](int Key) { return texts.GetTextOrMark(QString::number(ConnectionSection), QString::number(Key)); };
    QString text;
    TColor colour;
    // The first case that fits wins. This one does not ask for the link, so it holds without it,
    // and error flags take precedence over a connected state: flags 0x05 on a working link read "3
    // INIT_ERROR (0x05)".
    if (FModel.Obd().Module().Identity[0] == 1 && obd.Mode == 2) {
        text = connection(4);
        colour = FirmwareColour;
        FGui.pnlModulObdWersjaOprogramowania->SetCaption(QStringLiteral(" - "));
    } else if (linked && obd.ErrorFlags != 0) {
        text = QStringLiteral("%1 (0x%2)").arg(ErrorName(obd.ErrorFlags), Hex2(obd.ErrorFlags));
        colour = ErrorColour;
    } else if (linked && obd.IsConnected()) {
        text = connection(3);
        colour = ConnectedColour;
    } else if (linked && obd.IsConnecting()) {
        text = connection(2);
        colour = ConnectingColour;
    } else {
        text = connection(1);
        colour = NoLinkColour;
    }
    pnlObdStanPolaczenia->SetCaption(text);
    pnlObdECU->SetCaption(!linked || obd.EcuList.isEmpty() ? QStringLiteral("-") : obd.EcuList);
    pnlProtokolOBD->SetCaption(linked && obd.LinkState >= 2 && obd.LinkState <= 14
            ? texts.GetSettingOptionText(192, obd.ProtocolIndex())
            : QStringLiteral("-"));
    if (pnlObdStanPolaczenia->Color() != colour) {
        pnlObdStanPolaczenia->SetColor(colour);
        if (FGui.PageControlMain->ActivePage() != FGui.tbsOBD)
            FGui.PageControlMain->update();
    }
}

// The controls open in steps: firmware from level 3, the OBD menu, protocol edits and reaction
// list from 4, the PID grid and trouble-code buttons from 5. At level 4, for example, the protocol
// window can be used while the grid is still disabled.
void TObdPage::UpdateControls(bool Force)
{
    const int level = FModel.Obd().Level();
    if (!Force && level == FLastLevel)
        return;
    FLastLevel = level;
    TFrmProtokolOBD& protocol = *FGui.FrmProtokolOBD;
    FGui.menuObd->SetEnabled(level > 3);
    for (TControl* control : std::initializer_list<TControl*>{ protocol.btnZapisz, protocol.edtUserPid[0],
             protocol.edtUserPid[1], protocol.edtUserPid[2], protocol.edtUserPid[3] })
        control->SetEnabled(level > 3);
    // The address row has a condition of its own besides the level, so it is not in the loop
    // above.
    FProtocolEdits->UpdateEcuAddressControls(level > 3);
    sgridObdPidy->SetEnabled(level > 4);
    for (TControl* control : std::initializer_list<TControl*>{ FReactionList->btnZapiszListeBledowOBD,
             FReactionList->btnKasujListeBledow, FReactionList->MyComboBox1, FReactionList->Button1 })
        control->SetEnabled(level > 3);
    FTroubleCodes->btnBledyBiezace->SetEnabled(level > 4);
    FTroubleCodes->btnObdKasujBledy->SetEnabled(level > 4);
    const TFirmwarePage& firmware = FGui.FirmwarePage();
    for (TControl* control : std::initializer_list<TControl*>{ firmware.Button4, firmware.btnWgrajFirmwareOBD,
             firmware.asgridFirmwareModulObd, firmware.Button5 })
        control->SetEnabled(level > 2);
    // The OBD settings' editors follow the level too.
    if (level > 3)
        FGui.RefreshDependentSettings(-1, nullptr, false);
}

void TObdPage::EcuChoiceChanged()
{
    // Works with the level UpdateControls last saw; before its first run that is -1, which keeps
    // the address row disabled.
    FProtocolEdits->UpdateEcuAddressControls(FLastLevel > 3);
}

void TObdPage::RefreshValuesWindow()
{
    FValuesWindow->Refresh();
}

void TObdPage::Translate()
{
    FValuesWindow->Translate();
    // Filling removes the boxes, so the refresh has to follow to bring them back. Likewise the
    // code names are loaded before the lists that show them are redrawn.
    FillPidGrid();
    RefreshPidGrid();
    FDtcNames->Load(FGui.LanguageModule()->CurrentLanguage());
    FReactionList->Translate();
    FTroubleCodes->ListAll();
    // Forced, because a change of language leaves the remembered state as it was.
    ShowStatus(true);
}

void TObdPage::ApplyVisibility()
{
    UpdateControls(true);
    RefreshPidGrid();
    FReactionList->Rebuild(true);
    // The way may have changed, and with it the block that keeps the counter.
    FReactionList->ShowEraseCounter();
    ShowStatus(true);
}

void TObdPage::SettingsRead()
{
    // The new image may carry another value of the setting that says whether the ECU is chosen by
    // hand.
    EcuChoiceChanged();
    FProtocolEdits->ShowStored();
    FReactionList->ShowEraseCounter();
    FReactionList->Rebuild(false);
}

void TObdPage::FillPidGrid()
{
    const std::vector<TPidObd>& pids = FModel.Obd().Pids;
    const TModulJezyka& texts = *FGui.LanguageModule();
    TAdvStringGrid& grid = *sgridObdPidy;
    // Row n shows entry n of the table, so entry 0 has no row and a table of 20 entries fills rows
    // 1 to 19. An empty table still leaves the header and one blank row.
    grid.SetRowCount(std::max<int>(2, static_cast<int>(pids.size())));
    grid.SetCells(0, 0, texts.GetTextOrMark(QStringLiteral("10"), QStringLiteral("046")));
    grid.SetCells(1, 0, texts.GetTextOrMark(QStringLiteral("10"), QStringLiteral("044")));
    grid.SetCells(2, 0, texts.GetTextOrMark(QStringLiteral("10"), QStringLiteral("011")));
    grid.SetCells(3, 0, texts.GetTextOrMark(QStringLiteral("10"), QStringLiteral("045")));
    for (int row = 1; row < grid.RowCount(); ++row) {
        grid.ClearRow(row);
        grid.RemoveCheckBox(0, row);
        if (static_cast<std::size_t>(row) >= pids.size())
            continue;
        const TPidObd& pid = pids[row];
        grid.SetCells(1, row, QStringLiteral("0x") + Hex2(pid.Pid));
        // PID 12 is shown as 0x0C and its name is looked up under 010C.
        grid.SetCells(2, row, texts.GetObdPidText(QLatin1String(PidNamePrefix) + Hex2(pid.Pid)));
        grid.SetCells(3, row, pid.UnitIndex == 0 ? QStringLiteral("-") : FModel.UnitText(pid.UnitIndex));
    }
    GridResize(nullptr);
}

const TPidObd* TObdPage::RowPid(int Row) const
{
    // Row 0 is the header and has no PID; callers have to expect null.
    return Row >= 1 ? FModel.Obd().Pid(Row) : nullptr;
}

void TObdPage::RefreshPidGrid()
{
    // Cleared before the mode is looked at, so that with no way in use IsPidShown answers false
    // for every PID. Otherwise RefreshPidRows sets the bits again.
    FShownPids = {};
    TLiveViews& views = FGui.LiveViews();
    if (FModel.Obd().Mode == 0) {
        views.RemovePidPanels();
        views.Scopes().ConfigureBoth();
        FGui.RequestLayout();
        return;
    }
    {
        // Covers both the rows and the live panels, so they change under one lock, and ends with
        // this block, before the layout is requested.
        TWindowUpdateLock lock(&FGui);
        views.ShowPids(RefreshPidRows());
    }
    FGui.RequestLayout();
}

std::vector<int> TObdPage::RefreshPidRows()
{
    std::vector<int> shown;
    TAdvStringGrid& grid = *sgridObdPidy;
    for (int row = 1; row < grid.RowCount(); ++row) {
        const TPidObd* pid = RowPid(row);
        if (pid == nullptr)
            continue;
        // A fixed PID is shown whatever its other flags say; another one must be both supported
        // and listed.
        if (pid->Fixed || (pid->Supported && pid->Listed)) {
            shown.push_back(FirstPidValue + pid->Pid);
            // Two words of 64 bits hold PIDs 0 to 127: PID 70 is bit 6 of word 1. Higher PIDs
            // still enter the returned list, as 256 plus their number, but are not recorded here.
            if (pid->Pid < 128)
                FShownPids[pid->Pid / 64] |= std::uint64_t{ 1 } << (pid->Pid % 64);
        }
        // Only fixed or supported PIDs have a box. An existing one is updated in place and a
        // missing one added, so repeated refreshes do not add a second; a fixed PID's box is
        // always ticked.
        if (!pid->Fixed && !pid->Supported)
            grid.RemoveCheckBox(0, row);
        else if (grid.HasCheckBox(0, row))
            grid.SetCheckBoxState(0, row, pid->Listed || pid->Fixed);
        else
            grid.AddCheckBox(0, row, pid->Listed || pid->Fixed);
        grid.SetColors(1, row, pid->Fixed ? FixedColour : pid->Supported ? SupportedColour : OtherColour);
    }
    // Comes last, when the boxes and colours of the grid passed on are up to date.
    FValuesWindow->Refill(grid);
    return shown;
}

bool TObdPage::IsPidShown(int Pid) const
{
    // The range is tested before the array is indexed, so any number may be asked for.
    return Pid >= 0 && Pid < 128 && (FShownPids[Pid / 64] >> (Pid % 64) & 1);
}

// Fixed PIDs' ticked boxes count too: with two of them, eight are left for the user to choose.
int TObdPage::CheckedCount() const
{
    int count = 0;
    for (int row = 1; row < sgridObdPidy->RowCount(); ++row)
        count += sgridObdPidy->GetCheckBoxState(0, row) ? 1 : 0;
    return count;
}

void TObdPage::CheckBoxChange(TObject*, int, int Row, bool State)
{
    // The box just ticked is already in the count, so the eleventh gives 11 > 10, is unticked
    // again and nothing is sent.
    if (State && CheckedCount() > MaxCheckedPids) {
        sgridObdPidy->SetCheckBoxState(0, Row, false);
        FGui.Warn(65);
        return;
    }
    // The whole selection is collected again and sent, not just the box that changed. Fixed PIDs
    // are left out, so the list may be empty.
    std::vector<std::uint8_t> selection;
    for (int row = 1; row < sgridObdPidy->RowCount(); ++row) {
        const TPidObd* pid = RowPid(row);
        if (pid != nullptr && !pid->Fixed && sgridObdPidy->GetCheckBoxState(0, row))
            selection.push_back(static_cast<std::uint8_t>(pid->Pid));
    }
    FModel.Obd().SendPidSelection(selection);
}

void TObdPage::CanEditCell(TObject*, int Row, int Col, bool& CanEdit)
{
    const TPidObd* pid = RowPid(Row);
    // This event passes the row before the column, unlike the other two cell events. Refusing
    // fixed PIDs here keeps their boxes ticked.
    CanEdit = Col == 0 && pid != nullptr && pid->Supported && !pid->Fixed;
}

void TObdPage::CellCursor(TObject*, int Col, int Row, Qt::CursorShape& Cursor)
{
    const TPidObd* pid = RowPid(Row);
    // Returning early leaves the cursor as the grid proposed it.
    if (Col != 0 || pid == nullptr || !FModel.Obd().IsConnected())
        return;
    // The hand appears on the boxes CanEditCell lets the user change, the forbidden sign on the
    // rest.
    Cursor = pid->Fixed || !pid->Supported ? Qt::ForbiddenCursor : Qt::PointingHandCursor;
}

void TObdPage::GridResize(TObject*)
{
    // The fixed columns hold their texts in the grid's font, which may be
    // wider than the one their widths were chosen for.
    TAdvStringGrid& grid = *sgridObdPidy;
    TGridColumns::AtLeastContents(grid, 0, ChoiceWidth);
    TGridColumns::AtLeastContents(grid, 1, PidWidth);
    TGridColumns::AtLeastContents(grid, 3, UnitWidth);
    // The name column takes what the others leave, so their widths must be settled first. At a
    // grid width of 600 and the least widths it gets 600 - 60 - 50 - 80 - 26 = 384; in a very
    // narrow grid it stops at 0.
    grid.SetColWidths(2,
        std::max(0, grid.Width() - grid.ColWidths(0) - grid.ColWidths(1) - grid.ColWidths(3) - NameRoom));
}
