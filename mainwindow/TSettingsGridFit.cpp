#include "mainwindow/TSettingsGridFit.h"

#include "controls/TKontrolkaNastaw.h"
#include "mainwindow/TEditorMeasure.h"
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TMargins.h"
#include "platform/vcl/TWinControl.h"

#include <QResizeEvent>

#include <algorithm>
#include <functional>
#include <utility>

using Vcl::Morvctrls::TKontrolkaNastaw;

TSettingsGridFit::TSettingsGridFit(std::function<void()> RequestFit) : FRequestFit(std::move(RequestFit))
{
}

void TSettingsGridFit::Watch(TCustomGridPanel* Grid)
{
    FGrids.push_back(Grid);
    FFittedWidths.push_back(-1);
    Grid->installEventFilter(this);
}

void TSettingsGridFit::FitAll(const TFont& Base)
{
    ++FFits;
    // An editor measures its caption in the font and the height it stands
    // at: where the fit gave the grids another font, it measures once more
    // at that, so that one fit leaves what a second would.
    for (int round = 0; round < 2; ++round) {
        const int before = FGrids.empty() ? 0 : FGrids.front()->Font()->Height();
        // One font for all, so that the pages look alike: the smallest any
        // needs.
        TFont font;
        font.Assign(Base);
        for (TCustomGridPanel* grid : FGrids)
            font.SetHeight(std::min(font.Height(), FittedHeight(grid, Base)));
        // Where even the smallest font leaves a caption more than two lines,
        // every row takes as many.
        int lines = 2;
        for (TCustomGridPanel* grid : FGrids)
            lines = std::max(lines, TEditorMeasure::CaptionLines(*grid, font.ToQFont(), grid->contentsRect().width()));
        for (std::size_t i = 0; i < FGrids.size(); ++i) {
            Apply(FGrids[i], font, lines);
            FFittedWidths[i] = FGrids[i]->width();
        }
        if (font.Height() == before)
            break;
    }
}

bool TSettingsGridFit::Fitted() const
{
    for (std::size_t i = 0; i < FGrids.size(); ++i)
        if (FGrids[i]->width() != FFittedWidths[i])
            return false;
    return true;
}

bool TSettingsGridFit::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Resize) {
        const auto grid = std::find(FGrids.begin(), FGrids.end(), Watched);
        if (grid != FGrids.end()
            && static_cast<const QResizeEvent*>(Event)->size().width() != FFittedWidths[grid - FGrids.begin()])
            FRequestFit();
    }
    return false;
}

int TSettingsGridFit::FittedHeight(TCustomGridPanel* Grid, const TFont& Base)
{
    const QList<TKontrolkaNastaw*> editors = Grid->findChildren<TKontrolkaNastaw*>();
    // One column: an editor is as wide as the grid.
    const int width = Grid->contentsRect().width();
    TFont font;
    font.Assign(Base);
    const auto allFit = [&] {
        return std::all_of(editors.begin(), editors.end(), [&](const TKontrolkaNastaw* Editor) {
            return TEditorMeasure::FitsTwoLines(*Editor, font.ToQFont(), width);
        });
    };
    for (int height = font.Height(); height > TEditorMeasure::SmallestFontHeight && width > 0 && !allFit();)
        font.SetHeight(--height);
    return font.Height();
}

void TSettingsGridFit::LineUpValues(TCustomGridPanel* Grid, const QFont& Font, int Lines)
{
    const QList<TKontrolkaNastaw*> editors = Grid->findChildren<TKontrolkaNastaw*>();
    const int width = Grid->contentsRect().width();
    std::vector<int> values{ 0 };
    for (const TKontrolkaNastaw* editor : editors)
        values.push_back(TEditorMeasure::ValueWidth(*editor, Font));
    std::sort(values.begin(), values.end(), std::greater<>());
    const auto captionsWhole = [&](int Least) {
        return std::all_of(editors.begin(), editors.end(), [&](const TKontrolkaNastaw* Editor) {
            const int value = TEditorMeasure::ValueWidth(*Editor, Font);
            const int room = Editor->CaptionWidth(width, std::max(Least, value));
            const TDrawTextLayout caption(Font, Editor->Caption(), DT_WORDBREAK | DT_EDITCONTROL, room);
            return static_cast<int>(caption.Lines().size()) <= Lines && caption.Width() <= room
                && width - Editor->ValueLeft(width, std::max(Least, value)) >= value;
        });
    };
    // The widest that leaves every caption whole; 0 always does, as far as
    // the font fits at all.
    const int least = *std::find_if(values.begin(), values.end() - 1, captionsWhole);
    for (TKontrolkaNastaw* editor : editors)
        if (std::exchange(editor->FLeastValueWidth, least) != least)
            editor->Realign();
}

void TSettingsGridFit::ShareColumns(TWinControl* Left, TWinControl* Right, int Designed, const QFont& Font)
{
    // What their parent holds for them, whatever either has now: while one
    // moves, the other has not followed yet.
    const auto margins = [](const TWinControl* Column) {
        return Column->AlignWithMargins() ? Column->Margins()->Left() + Column->Margins()->Right() : 0;
    };
    const int room = Left->Parent()->ClientRect().Width() - margins(Left) - margins(Right);
    const int left = TEditorMeasure::ColumnNeed(*Left, Font);
    const int right = TEditorMeasure::ColumnNeed(*Right, Font);
    const int width = left + right <= room ? std::clamp(Designed, left, room - right) : room * left / (left + right);
    if (width != Left->Width())
        Left->SetBounds(Left->Left(), Left->Top(), width, Left->Height());
}

void TSettingsGridFit::Apply(TCustomGridPanel* Grid, const TFont& Font, int Lines)
{
    Grid->Font()->Assign(Font);
    const int row = TEditorMeasure::RowHeight(Font.ToQFont(), Lines);
    int total = 0;
    TRowCollection& rows = *Grid->RowCollection();
    rows.BeginUpdate();
    for (int r = 0; r < rows.Count(); ++r)
        if (rows.Items(r)->Value() > 0) {
            rows.Items(r)->SetValue(row);
            total += row;
        }
    rows.EndUpdate();
    Grid->SetBounds(Grid->x(), Grid->y(), Grid->width(), total);
    // The values line up once the editors stand at their rows' new height:
    // a caption wraps into as many lines as its row holds.
    LineUpValues(Grid, Font.ToQFont(), Lines);
}
