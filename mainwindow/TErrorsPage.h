#pragma once
class TAdvStringGrid;
class TButton;
class TCustomGridPanel;
class TCustomPanel;
using TPanel = TCustomPanel;
class TFrmGui;
class TObject;
class TWinControl;
class QString;

// The errors page: the controller's current and registered errors under
// their titles, each in the colour of a warning or an error, and the
// operating-state log below them, with the page's buttons.
class TErrorsPage {
public:
    TErrorsPage(TFrmGui& Gui, TWinControl* Page);

    TAdvStringGrid* advsgridBledyBiezace;
    TAdvStringGrid* advsgridBledyZarejestrowane;
    TAdvStringGrid* advsgridRejestrStanuPracy;
    TButton* btnKasujBledy;
    TButton* btnRamkiZamrozone;
    TButton* btnKasujRejestrPracy;
    TButton* btRejestrStanuPracyNoweOkno;

    // Both error grids from the controller's lists.
    void RefreshErrorGrids();
    // The description column takes the rest of the width; the other columns
    // hold their headings whole, fitted again whenever a heading changes.
    void FitColumns();

private:
    TPanel* Section(TWinControl* Parent, const char* Name, int Tag, const QString& Title);
    TAdvStringGrid* Grid(TPanel* Section, const char* Name, int Columns);
    TButton* Button(TPanel* Bar, const char* Name, int Tag, const QString& Caption, int Right);
    // The hint of a description cell is its whole text, which may be wider
    // than its column.
    void DescriptionHint(TObject* Sender, int Row, int Col, QString& Hint);
    void GridResize(TObject* Sender);

    TFrmGui& FGui;
};
