#pragma once
class TButton;
class TEventTexts;
class TFrmGui;
class TFrmRamkiZamrozone;
class TObject;

// The controller's freeze frames: asked for with the errors page's button,
// shown in their window when they arrive, and a message once when the
// controller keeps none.
class TFreezeFrameView {
public:
    TFreezeFrameView(TFrmGui& Gui, TButton& Button, const TEventTexts& Texts);

    TFrmRamkiZamrozone* Window() const { return FWindow; }

    // Fills the window's grid and shows the window when there is a frame.
    bool Fill();
    // The frames arrived: shown, or the no-frames message after the event.
    void FramesArrived();
    // The button is offered when a live controller keeps freeze frames.
    void EnableButton();
    void ButtonClick(TObject* Sender);
    void NoFramesTimer(TObject* Sender);
    // The reason of a frame in the panel above the grid.
    void ShowReason(int Column);

private:
    void CellChanging(TObject* Sender, int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow);

    TFrmGui& FGui;
    TButton& FButton;
    const TEventTexts& FTexts;
    TFrmRamkiZamrozone* FWindow;
};
