#include "mainwindow/TLanguageMenu.h"

#include "foundation/TModulJezyka.h"
#include "pages/ObdModuleName.h"
#include "platform/rcdata/RcData.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TMenuItem.h"

namespace {

// The language menu's pictures are the flags, two places after the language id.
constexpr int FlagOffset = 2;

} // namespace

TLanguageMenu::TLanguageMenu(TMenuItem* Menu, TModulJezyka& Language, TForm* Window, int& Chosen)
    : FMenu(Menu)
    , FLanguage(Language)
    , FWindow(Window)
    , FChosen(Chosen)
{
}

void TLanguageMenu::AddLanguage(int Id, const QString& Caption)
{
    if (!RcData::Load(Id))
        return;
    auto* item = new TMenuItem(FMenu);
    item->SetTag(Id); // data tag
    item->SetCaption(Caption);
    item->SetImageIndex(Id + FlagOffset);
    item->OnClick = TNotifyEvent(this, &TLanguageMenu::ItemClick);
    FMenu->Add(item);
}

void TLanguageMenu::ItemClick(TObject* Sender)
{
    FChosen = static_cast<int>(static_cast<TMenuItem*>(Sender)->Tag());
    Update();
}

void TLanguageMenu::Update()
{
    for (int index = 0; index < FMenu->Count(); ++index) {
        TMenuItem* item = FMenu->Items(index);
        item->SetChecked(item->Tag() == FChosen);
        item->SetVisible(true);
    }
    if (FLanguage.CurrentLanguage() == FChosen && FTranslated == FChosen)
        return;
    // The language the program started in was loaded while the window was built.
    if (FLanguage.CurrentLanguage() != FChosen)
        FLanguage.LoadLanguage(FChosen);
    // A setting's option text of the language files offers the OBD module
    // in words of its own: it names it as its tab does.
    FLanguage.SetText(QStringLiteral("9"), QStringLiteral("02015_0"), ObdModuleName::Text);
    FTranslated = FChosen;
    FLanguage.TranslateForm(FWindow);
}
