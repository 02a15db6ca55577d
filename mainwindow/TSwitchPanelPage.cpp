#include "mainwindow/TSwitchPanelPage.h"

#include "controller/SwitchPanelBlock.h"
#include "controller/TSterownik.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TFormRows.h"
#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TLabel.h"

using FormParts::Make;

namespace {

constexpr unsigned StateByte = 53, MainVersion = 47, DateFrom = 60, VersionFrom = 63;
constexpr int RowHeight = 30, ButtonWidth = 220;
constexpr int ProgramOk = 39;
constexpr std::uint32_t Magenta = 0xFF00FF, Green = 0x00FF00;

TPanel* Row(TComponent* Owner, TWinControl* Page, const char* Name, const char* CaptionName, int Tag,
    const QString& Caption)
{
    TPanel* band = FormParts::Band(Owner, Page, CaptionName, RowHeight);
    auto* label = Make<TLabel>(Owner, band, "", Tag, Caption);
    label->SetBounds(8, 7, TFormRows::CaptionWidth, RowHeight - 10);
    auto* value = Make<TPanel>(Owner, band, Name);
    value->SetBounds(TFormRows::CaptionWidth + TFormRows::Gap, 2, 260, RowHeight - 4);
    value->SetBevelOuter(bvLowered);
    value->SetParentBackground(false);
    return value;
}

} // namespace

TSwitchPanelPage::TSwitchPanelPage(TComponent* Owner, TWinControl* Page, const TSterownik& Model,
    const TModulJezyka& Language)
    : FModel(Model)
    , FLanguage(Language)
{
    infoCentralkiNazwa = Row(Owner, Page, "infoCentralkiNazwa", "pnlCentralkaNazwa", 500, QStringLiteral("Тип"));
    infoCentralkiStanProgramu = Row(Owner, Page, "infoCentralkiStanProgramu", "pnlCentralkaStanProgramu", 501,
        QStringLiteral("Состояние программы"));
    infoCentralkiWersja
        = Row(Owner, Page, "infoCentralkiWersja", "pnlCentralkaWersja", 502, QStringLiteral("Версия программы"));
    TPanel* buttons = FormParts::Band(Owner, Page, "pnlCentralkaPrzyciski", FormParts::ButtonRowHeight);
    btnCzytajInfoCentralki
        = Make<TButton>(Owner, buttons, "btnCzytajInfoCentralki", 503, QStringLiteral("Прочитать информацию"));
    btnCzytajInfoCentralki->SetBounds(8, 8, ButtonWidth, 28);
    Button9 = Make<TButton>(Owner, buttons, "Button9", 504, QStringLiteral("Настройки переключателя"));
    Button9->SetBounds(16 + ButtonWidth, 8, ButtonWidth, 28);
}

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
        infoCentralkiStanProgramu->SetParentColor(true);
        for (TPanel* panel : { infoCentralkiStanProgramu, infoCentralkiWersja }) {
            panel->SetTag(0);
            panel->SetCaption(QString());
        }
    }
    infoCentralkiNazwa->SetCaption(Name);
}
