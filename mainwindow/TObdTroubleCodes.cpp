/*
 * Builds the OBD trouble-code tab and keeps its rows in step with the codes held by the model. The
 * button handlers only send requests to the model; rows change when List or ListAll runs and reads
 * FModel.Obd().TroubleCodes afresh. List drops old rows, appends new ones, places them all again
 * and ends in ShowReadStanding, so the status line is judged against the rows just listed. FRows
 * must match the living rows, because List deletes through it and CopyClick searches it.
 */
#include "mainwindow/TObdTroubleCodes.h"

#include "controller/TSterownik.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TDtcNames.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TroubleCode.h"
#include "mainwindow/FGui.h"
#include "mainwindow/ObdMessages.h"
#include "mainwindow/TDtcReactionList.h"
#include "pages/FormParts.h"
#include "pages/TFrmKontrolkaBleduObd.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TScrollBox.h"
#include "platform/vcl/TSpeedButton.h"

using FormParts::Make;
using FormParts::Place;

namespace {

constexpr int BarHeight = 42, NoneHeight = 30, Margin = 12, ButtonWidth = 150, ButtonHeight = 25;
// Messages of how the read stands.
constexpr int NoCodes = 97, NotRead = 913, Reading = 914, ReadFailed = 915;

} // namespace

TObdTroubleCodes::TObdTroubleCodes(TFrmGui& Gui, TSterownik& Model, const TDtcNames& Names, TDtcReactionList& Reactions,
    TWinControl* Page)
    : FGui(Gui)
    , FModel(Model)
    , FNames(Names)
    , FReactions(Reactions)
{
    auto* bar = FormParts::Bare(&Gui, Page, "pnlBledyObd");
    bar->SetBounds(0, 0, Page->Width(), BarHeight);
    bar->SetAlign(alTop);
    btnBledyBiezace = Place<TButton>(&Gui, bar, "btnBledyBiezace", 246, QStringLiteral("Считать ошибки"), Margin, 9,
        ButtonWidth, ButtonHeight);
    btnBledyBiezace->OnClick = TNotifyEvent(this, &TObdTroubleCodes::ReadClick);
    // Left edge is 2 * 12 + 150 = 174: one margin, the first button, and a second margin between
    // the two.
    btnObdKasujBledy = Place<TButton>(&Gui, bar, "btnObdKasujBledy", 247, QStringLiteral("Удалить ошибки"),
        2 * Margin + ButtonWidth, 9, ButtonWidth, ButtonHeight);
    btnObdKasujBledy->OnClick = TNotifyEvent(this, &TObdTroubleCodes::EraseClick);
    // Both buttons start disabled, and their handlers still ask RequireConnection once they can be
    // clicked.
    for (TButton* button : { btnBledyBiezace, btnObdKasujBledy })
        button->SetEnabled(false);
    Panel58 = Make<TPanel>(&Gui, Page, "Panel58");
    // The top at BarHeight puts this panel under the button bar, which is also aligned to the top.
    Panel58->SetBounds(0, BarHeight, Page->Width(), NoneHeight);
    Panel58->SetAlign(alTop);
    Panel58->SetBevelOuter(bvNone);
    sboxBledyOBD = Make<TScrollBox>(&Gui, Page, "sboxBledyOBD");
    sboxBledyOBD->SetAlign(alClient);
    List(0, true);
}

void TObdTroubleCodes::List(std::int32_t Kind, bool Clear)
{
    const TModulJezyka& texts = *FGui.LanguageModule();
    // Alignment is held off while rows are deleted and added; the EnableAlign below must be
    // reached on each path, so do not return in between.
    sboxBledyOBD->DisableAlign();
    // A kind listed again (its answer came twice) replaces its rows.
    std::erase_if(FRows, [&](TFrmKontrolkaBleduObd* Row) {
        if (!Clear && Row->Tag() != Kind)
            return false;
        // FRows holds bare pointers, so the row object is freed here, just before erase_if drops
        // its pointer.
        delete Row;
        return true;
    });
    const QString kind = texts.GetTagText(LanguageKeys::PackTag(10, Kind, 3));
    // The texts of all three kinds are the same for each row, so they are built once before the
    // loop.
    QStringList kinds;
    for (const std::int32_t each : { TBladObd::Stored, TBladObd::Pending, TBladObd::Permanent })
        kinds << texts.GetTagText(LanguageKeys::PackTag(10, each, 3));
    for (const TBladObd& record : FModel.Obd().TroubleCodes) {
        if (record.Kind != Kind)
            continue;
        // This text is both the key for the name lookup and what CopyClick later takes from
        // edtBlad.
        const QString code = TroubleCode::WordToStr(record.Code);
        auto* row = new TFrmKontrolkaBleduObd(sboxBledyOBD);
        row->SetTag(Kind);
        row->SetParent(sboxBledyOBD);
        row->ShowManagementButton(true);
        row->SetCopyMode(true);
        row->SetKindTexts(kinds);
        row->edtRodzaj->SetText(kind);
        row->edtBlad->SetText(code);
        row->edtNazwaBledu->SetText(FNames.Name(code, texts));
        row->edtLp->SetVisible(false);
        row->spdBtnKopiujBlad->SetHint(texts.GetTagText(LanguageKeys::PackTag(10, 108, 3)));
        row->spdBtnKopiujBlad->OnClick = TNotifyEvent(this, &TObdTroubleCodes::CopyClick);
        FRows.push_back(row);
    }
    // All rows are placed again, not only the new ones, since removing a kind leaves gaps and new
    // rows go to the end. The row at index 2 gets number 3 and stands at twice the row height.
    for (std::size_t i = 0; i < FRows.size(); ++i) {
        TFrmKontrolkaBleduObd& row = *FRows[i];
        const auto index = static_cast<int>(i);
        row.edtLp->SetText(QString::number(index + 1));
        row.SetBounds(0, index * row.Height(), row.Width(), row.Height());
    }
    sboxBledyOBD->EnableAlign();
    ShowReadStanding();
}

void TObdTroubleCodes::ListAll()
{
    // Only the first call clears. Were the later ones to clear as well, just the permanent codes
    // would remain.
    List(TBladObd::Stored, true);
    List(TBladObd::Pending, false);
    List(TBladObd::Permanent, false);
}

void TObdTroubleCodes::ShowReadStanding()
{
    using TCodeRead = TObdSide::TCodeRead;
    const TCodeRead read = FModel.Obd().CodeRead();
    const int message = read == TCodeRead::Answered ? NoCodes
        : read == TCodeRead::Awaited                ? Reading
        : read == TCodeRead::Failed                 ? ReadFailed
                                                    : NotRead;
    // The caption is set even when the panel is about to be hidden. With three rows, an answered
    // read hides the panel, while a failed one keeps it above them with message 915.
    Panel58->SetCaption(FGui.LanguageModule()->GetTagText(LanguageKeys::PackTag(11, message, 3)));
    // Rows of an unfinished read are shown under what became of it.
    Panel58->SetVisible(read != TCodeRead::Answered || FRows.empty());
}

void TObdTroubleCodes::ReadClick(TObject*)
{
    if (FGui.RequireConnection())
        FModel.Obd().ReadTroubleCodes();
}

void TObdTroubleCodes::EraseClick(TObject*)
{
    // The question comes second, so the user is not asked to confirm an erase that cannot be sent.
    if (FGui.RequireConnection() && ObdMessages::Ask(FGui, 4, MB_ICONWARNING))
        FModel.Obd().ClearTroubleCodes();
}

void TObdTroubleCodes::CopyClick(TObject* Sender)
{
    // All rows share this handler; the row is found by comparing its own button with the sender.
    for (TFrmKontrolkaBleduObd* row : FRows)
        if (row->spdBtnKopiujBlad == Sender) {
            FReactions.CopyCode(row->edtBlad->Text());
            return;
        }
}
