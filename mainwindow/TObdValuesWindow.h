#pragma once

class TAdvStringGrid;
class TFrmGui;
class TMenuItem;
class TObject;
class TSterownik;

// The OBD values window behind the OBD menu: one row for each PID read,
// refilled when the PIDs change and its values refreshed with each live
// frame while it is shown. Without an OBD link the menu says so instead,
// and a window already open shows no values.
class TObdValuesWindow {
public:
    TObdValuesWindow(TFrmGui& Gui, TSterownik& Model);

    TMenuItem* menuBiezaceWartosciOBD;

    // The rows: the PIDs of the page's grid that are read (fixed or
    // chosen), in its order.
    void Refill(const TAdvStringGrid& PidGrid);
    // The value column from the PIDs' last values, while the window shows;
    // "-" while neither the controller nor the vehicle's OBD is heard.
    void Refresh();
    void Translate();

private:
    void MenuClick(TObject* Sender);

    TFrmGui& FGui;
    TSterownik& FModel;
};
