#pragma once
#include <QString>

class TForm;
class TMenuItem;
class TModulJezyka;
class TObject;

// The language menu: one checked item per language the program embeds, and
// the loading and translation of the chosen language. The items belong to
// the menu, so the form's translation leaves their captions alone.
class TLanguageMenu {
public:
    // Chosen: where the window keeps the chosen language's id.
    TLanguageMenu(TMenuItem* Menu, TModulJezyka& Language, TForm* Window, int& Chosen);

    // An item for the language, when the program holds its texts.
    void AddLanguage(int Id, const QString& Caption);
    // Checks the chosen language's item; loads and translates the window
    // unless it already stands in that language.
    void Update();

private:
    void ItemClick(TObject* Sender);

    TMenuItem* FMenu;
    TModulJezyka& FLanguage;
    TForm* FWindow;
    int& FChosen;
    // The language the window was last translated into; none at first, so
    // the first update translates even when the language is loaded already.
    int FTranslated = 0;
};
