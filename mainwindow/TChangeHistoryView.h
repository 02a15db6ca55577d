#pragma once
class TAdvStringGrid;
class TButton;
class TFrmGui;
class TFrmHistoriaZmianSterownik;
class TObject;
class TWinControl;

// The last changes made to the controller's configuration, under the
// controller page's information and in a window of its own.
class TChangeHistoryView {
public:
    TChangeHistoryView(TFrmGui& Gui, TWinControl* Page);

    TAdvStringGrid* sgridHistoriaZmian;
    TButton* btnHistoriaZmianNoweOkno;
    TFrmHistoriaZmianSterownik* Window() const { return FWindow; }

    // Fills the page's grid from the model and copies it into the window.
    void Fill();
    // Date a fifth of the width, change a third, the computer the rest.
    void FitColumns(TObject* Sender);
    void NewWindowClick(TObject* Sender);

private:
    TFrmGui& FGui;
    TFrmHistoriaZmianSterownik* FWindow;
};
