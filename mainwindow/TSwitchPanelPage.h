#pragma once
// The digital switch panel's page: the panel's kind, program state and
// version, read from the panel's information block, and the buttons that
// read the information again and open the panel's settings.
#include <QString>

class TButton;
class TComponent;
class TCustomPanel;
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

private:
    const TSterownik& FModel;
    const TModulJezyka& FLanguage;
};
