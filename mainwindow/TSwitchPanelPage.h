#pragma once
// The digital switch panel's page: the panel's kind, program state and
// version, read from the panel's information block, and the buttons that
// read the information again and open the panel's settings.
#include <QString>

#include <array>

class TButton;
class TComponent;
class TCustomPanel;
class TLabel;
class TModulJezyka;
class TSterownik;
class TWinControl;
using TPanel = TCustomPanel;

class TSwitchPanelPage {
public:
    TSwitchPanelPage(TComponent* Owner, TWinControl* Page, const TSterownik& Model, const TModulJezyka& Language);

    TPanel* infoCentralkiNazwa;
    TPanel* infoCentralkiStanProgramu;
    TPanel* infoCentralkiWersja;
    TButton* btnCzytajInfoCentralki;
    TButton* Button9;

    // The information block arrived: program state and version. Answers
    // whether the panel runs its application.
    bool ShowInfo();
    // The settings arrived or the panel was lost: the fields are emptied
    // when the panel's block is not valid, and the kind's name is shown.
    void ShowSettings(bool Valid, const QString& Name);
    // The rows in the window's font as it is now: as high as its line, the
    // captions as wide as the widest, the values as wide as the longest
    // version they show.
    void Fit();

private:
    struct TRow {
        TPanel* Band;
        TLabel* Caption;
        TPanel* Value;
    };
    static TRow Row(TComponent* Owner, TWinControl* Page, const char* Name, const char* BandName, int Tag,
        const QString& Caption);

    const TSterownik& FModel;
    const TModulJezyka& FLanguage;
    std::array<TRow, 3> FRows;
};
