#pragma once
#include "platform/vcl/TForm.h"

#include <tuple>
#include <vector>

class TCustomGridPanel;
class TButton;
namespace Vcl::Morvctrls {
class TMyPanel;
}

// A page of the configuration wizard: a borderless form that the main window
// parents into its wizard tab. It holds a header and slot panels named
// Ctrl_01, Ctrl_02, ... into which the main window places the editors; the
// texts follow the language by their Tags.
class TCreatorPage : public TForm {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 600, DesignHeight = 480;
    // The header bar's height.
    static constexpr int HeaderHeight = 32;

    // The Tag that names a text of the component section: keys that are
    // whole hundreds by their hundred, others packed.
    static int TextTag(int Key);
    // An editor's value field around a line of the smallest font the
    // wizard fits the editors to.
    static constexpr int EditorHeight = 18;

    // The least height at which the page's rows still hold their texts at
    // the smallest font the wizard fits them to: by default the header and
    // the page's grid, its lowest share of a row as high as an editor; 0
    // where the page has no grid of rows.
    virtual int LeastHeight() const;

protected:
    // TitleKey 0: the page has no title of its own.
    TCreatorPage(TComponent* AOwner, const char* Name, int TitleKey, const QString& Title);

    // The header bar Panel0 on top of the page.
    Vcl::Morvctrls::TMyPanel* Header(int Key, const QString& Text);
    // A grid of percentage shares filling Parent below what stands on top.
    TCustomGridPanel* Grid(TWinControl* Parent, const char* Name, const std::vector<double>& Columns,
        const std::vector<double>& Rows);
    // A grid of percentage shares in a cell of another, spanning Span columns.
    TCustomGridPanel* SubGrid(TCustomGridPanel* Outer, const char* Name, int Column, int Row,
        const std::vector<double>& Columns, const std::vector<double>& Rows, int Span = 1);
    // A panel in a cell, spanning Span columns; Key 0 leaves it without text.
    Vcl::Morvctrls::TMyPanel* Cell(TCustomGridPanel* Grid, const char* Name, int Column, int Row, int Key = 0,
        const QString& Text = QString(), int Span = 1);
    // A control in a cell, a little inside its edges.
    template <typename T>
    T* InCell(T* Control, TCustomGridPanel* Grid, int Column, int Row)
    {
        PlaceInCell(Control, Grid, Column, Row);
        return Control;
    }
    // A button in a cell.
    TButton* ButtonCell(TCustomGridPanel* Grid, const char* Name, int Column, int Row, int Key, const QString& Text);
    // A row of what was detected: "Detected:", its value and an "Auto" button.
    using TDetection = std::tuple<TCustomGridPanel*, Vcl::Morvctrls::TMyPanel*, TButton*>;
    TDetection Detection(TCustomGridPanel* Grid, int Row, const char* GroupName, const char* ValueName,
        const char* ButtonName);
    // The header and the grid that fills the page, its lowest share of a
    // row RowHeight high; 0 without such a grid.
    int HeightForRows(int RowHeight) const;
    // Slots Ctrl_First..Ctrl_Last, one a row from FirstRow on, across the grid.
    void Slots(TCustomGridPanel* Grid, int First, int Last, int FirstRow);
    void PlaceInCell(TControl* Control, TCustomGridPanel* Grid, int Column, int Row);
    // The slot's name: "Ctrl_" and its number in two digits.
    static QByteArray SlotName(int Number);

private:
    // The smallest share of a row in the grid that fills the page; 0
    // without one.
    double FLeastRowShare = 0;
};
