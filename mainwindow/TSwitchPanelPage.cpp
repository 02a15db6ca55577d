/*
 * Shows a digital switch panel's kind, program state and version as three rows of caption and
 * value, and holds two buttons. The constructor builds the rows, Fit sizes them again for the
 * current font, ShowInfo decodes the information block's bytes, and ShowSettings writes the kind's
 * name and empties the other two fields when the block is not valid. The public value pointers
 * name the same panels as FRows, so both must change together.
 */
#include "mainwindow/TSwitchPanelPage.h"

#include "controller/SwitchPanelBlock.h"
#include "controller/TSterownik.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFormRows.h"
#include "mainwindow/TTextRun.h"
#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TTextWidths.h"

#include <QFontMetrics>

#include <algorithm>

using FormParts::Make;

namespace {

// Offsets into the panel's information block. The state is one byte; DateFrom starts three bytes
// for years since 2000, month and day, and VersionFrom starts the last three parts of the
// four-part version, whose first part is at MainVersion.
constexpr unsigned StateByte = 53, MainVersion = 47, DateFrom = 60, VersionFrom = 63;
// A row's caption is RowPadding lower than its row, its value ValuePadding;
// the value keeps ValueMargins round its text.
constexpr int RowHeight = 30, RowPadding = 10, ValuePadding = 4, ValueWidth = 260, ValueMargins = 12;
constexpr int ButtonWidth = 220, ButtonGap = 8;
// The longest version the panel reports, in digits as wide as any.
const QString LongestVersion = QStringLiteral("000 (000.000.000.000, 2000-00-00)");
constexpr int ProgramOk = 39;
constexpr std::uint32_t Magenta = 0xFF00FF, Green = 0x00FF00;

} // namespace

// The rows are made while FRows is initialised, in the order of the braces, so the buttons' band
// is created after all three.
TSwitchPanelPage::TSwitchPanelPage(TComponent* Owner, TWinControl* Page, const TSterownik& Model,
    const TModulJezyka& Language)
    : FModel(Model)
    , FLanguage(Language)
    , FRows{ Row(Owner, Page, "infoCentralkiNazwa", "pnlCentralkaNazwa", 500, QStringLiteral("Тип")),
        Row(Owner, Page, "infoCentralkiStanProgramu", "pnlCentralkaStanProgramu", 501,
            QStringLiteral("Состояние программы")),
        Row(Owner, Page, "infoCentralkiWersja", "pnlCentralkaWersja", 502, QStringLiteral("Версия программы")) }
{
    infoCentralkiNazwa = FRows[0].Value;
    infoCentralkiStanProgramu = FRows[1].Value;
    infoCentralkiWersja = FRows[2].Value;
    TPanel* buttons = FormParts::Band(Owner, Page, "pnlCentralkaPrzyciski", FormParts::ButtonRowHeight);
    btnCzytajInfoCentralki
        = Make<TButton>(Owner, buttons, "btnCzytajInfoCentralki", 503, QStringLiteral("Прочитать информацию"));
    btnCzytajInfoCentralki->SetBounds(ButtonGap, 8, ButtonWidth, 28);
    Button9 = Make<TButton>(Owner, buttons, "Button9", 504, QStringLiteral("Настройки переключателя"));
    Button9->SetBounds(2 * ButtonGap + ButtonWidth, 8, ButtonWidth, 28);
    TTextRun::Keep({ btnCzytajInfoCentralki, Button9 }, ButtonGap);
}

TSwitchPanelPage::TRow TSwitchPanelPage::Row(TComponent* Owner, TWinControl* Page, const char* Name,
    const char* BandName, int Tag, const QString& Caption)
{
    TPanel* band = FormParts::Band(Owner, Page, BandName, RowHeight);
    auto* label = Make<TLabel>(Owner, band, "", Tag, Caption);
    label->SetBounds(8, 7, TFormRows::CaptionWidth, RowHeight - RowPadding);
    auto* value = Make<TPanel>(Owner, band, Name);
    value->SetBounds(TFormRows::CaptionWidth + TFormRows::Gap, 2, ValueWidth, RowHeight - ValuePadding);
    value->SetBevelOuter(bvLowered);
    // ShowInfo colours the state field, which shows when the panel paints its own background
    // instead of the parent's.
    value->SetParentBackground(false);
    return { band, label, value };
}

void TSwitchPanelPage::Fit()
{
    // Each size starts from its designed minimum, not from the present bounds, so a return to a
    // smaller font shrinks the rows again.
    int width = TFormRows::CaptionWidth;
    int line = 0;
    int value = ValueWidth;
    for (const TRow& row : FRows) {
        const QFont font = row.Caption->Font()->ToQFont();
        width = std::max(width, TTextWidths::Of(font, row.Caption->Caption()));
        line = std::max(line, QFontMetrics(font).height());
        value = std::max(value, TTextWidths::Of(row.Value->Font()->ToQFont(), LongestVersion) + ValueMargins);
    }
    const int height = std::max(RowHeight, line + RowPadding);
    // The values stand where designed, or a gap right of the widest caption.
    const int left = std::max(TFormRows::CaptionWidth, FRows.front().Caption->Left() + width) + TFormRows::Gap;
    for (const TRow& row : FRows) {
        row.Band->SetBounds(row.Band->Left(), row.Band->Top(), row.Band->Width(), height);
        row.Caption->SetBounds(row.Caption->Left(), row.Caption->Top(), width, height - RowPadding);
        row.Value->SetBounds(left, row.Value->Top(), value, height - ValuePadding);
    }
}

// A state other than 0 and 1 leaves the state field as it was. Like state 0, it shows just the
// main version byte and answers false.
bool TSwitchPanelPage::ShowInfo()
{
    const auto byte = [this](unsigned Offset) { return SwitchPanelBlockByte(FModel, Offset); };
    const std::uint8_t state = byte(StateByte);
    if (state == 0) {
        infoCentralkiStanProgramu->SetColor(Magenta);
        infoCentralkiStanProgramu->SetTag(0);
        infoCentralkiStanProgramu->SetCaption(QStringLiteral("Firmware"));
    }
    if (state == 1) {
        infoCentralkiStanProgramu->SetColor(Green);
        FLanguage.SetControlTextByTag(infoCentralkiStanProgramu, LanguageKeys::PackTag(10, ProgramOk, 3));
        infoCentralkiWersja->SetCaption(QString::asprintf("%u (%u.%u.%u.%u, 20%02u-%02u-%02u)",
            unsigned(byte(VersionFrom + 2)), unsigned(byte(MainVersion)), unsigned(byte(VersionFrom)),
            unsigned(byte(VersionFrom + 1)), unsigned(byte(VersionFrom + 2)), unsigned(byte(DateFrom)),
            unsigned(byte(DateFrom + 1)), unsigned(byte(DateFrom + 2))));
        return true;
    }
    infoCentralkiWersja->SetCaption(QString::number(byte(MainVersion)));
    return false;
}

void TSwitchPanelPage::ShowSettings(bool Valid, const QString& Name)
{
    if (!Valid) {
        // Undoes the magenta or green that ShowInfo set. While the block is valid, state and
        // version stay as ShowInfo left them.
        infoCentralkiStanProgramu->SetParentColor(true);
        for (TPanel* panel : { infoCentralkiStanProgramu, infoCentralkiWersja }) {
            panel->SetTag(0);
            panel->SetCaption(QString());
        }
    }
    infoCentralkiNazwa->SetCaption(Name);
}
