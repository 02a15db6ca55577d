#pragma once
#include "platform/vcl/TForm.h"

class TButton;
class TCustomPanel;
using TPanel = TCustomPanel;
class TMemo;
namespace Vcl::Morvctrls {
class TMyGridPanel;
} // namespace Vcl::Morvctrls

// A settings-group window: a header, a grid into which the main window
// places the setting editors of one topic, and a close button, which is the
// window's cancel button. Escape and the close button hide it; the editors
// stay bound while it is hidden.
class TFrmGrupaNastaw : public TForm {
    Q_OBJECT
public:
    // Rows: the grid's editor rows; an empty auto-sized row follows them.
    TFrmGrupaNastaw(TComponent* AOwner, const char* Name, int TitleTag, const QString& Title, int Rows);

    // Height of one editor row at 96 dots per inch.
    static constexpr int RowHeight = 30;

    TPanel* Panel3;
    Vcl::Morvctrls::TMyGridPanel* grdpnl;
    TButton* btnZamknijOkno;
    TPanel* pnlPrzyciski;

    void btnZamknijOknoClick(TObject* Sender);

protected:
    // A header bar with the text of its Tag.
    TPanel* Header(TWinControl* Parent, const char* Name, int Tag, const QString& Text);
    // A grid of Rows equal editor rows and a spare row, one column.
    Vcl::Morvctrls::TMyGridPanel* EditorGrid(TWinControl* Parent, const char* Name, int Rows);
    // A note panel with its header and a read-only text below the grid.
    TMemo* Note(const char* PanelName, const char* TextName);
    // A plain panel of the given height on top of the client area.
    TPanel* Band(TWinControl* Parent, const char* Name, int Height);

    void DoShow() override;
};
