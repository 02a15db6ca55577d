#include "mainwindow/TSettingsGridFit.h"

#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TMyComboBox.h"
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TFont.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <utility>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

// What a closed list of this style keeps from its text: frame and arrow.
int ListChrome(QComboBox* Combo)
{
    QStyleOptionComboBox option;
    option.initFrom(Combo);
    option.editable = false;
    option.frame = true;
    return Combo->width()
        - Combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, Combo).width();
}

} // namespace

TSettingsGridFit::TSettingsGridFit(std::function<void()> Refit) : FRefit(std::move(Refit))
{
}

void TSettingsGridFit::Watch(TCustomGridPanel* Grid)
{
    FGrids.push_back(Grid);
    Grid->installEventFilter(this);
}

void TSettingsGridFit::FitAll(const TFont& Base) const
{
    // One font for all, so that the pages look alike: the smallest any needs.
    TFont font;
    font.Assign(Base);
    for (TCustomGridPanel* grid : FGrids)
        font.SetHeight(std::min(font.Height(), FittedHeight(grid, Base)));
    // Where even the smallest font leaves a caption more than two lines,
    // every row takes as many.
    int lines = 2;
    for (TCustomGridPanel* grid : FGrids)
        lines = std::max(lines, CaptionLines(grid, font.ToQFont()));
    for (TCustomGridPanel* grid : FGrids)
        Apply(grid, font, lines);
}

bool TSettingsGridFit::eventFilter(QObject*, QEvent* Event)
{
    if (Event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(Event);
        if (resize->size().width() != resize->oldSize().width())
            FRefit();
    }
    return false;
}

int TSettingsGridFit::RowHeight(const QFont& Font, int Lines)
{
    return std::max(SmallestRowHeight, Lines * QFontMetrics(Font).height() + 4);
}

TDrawTextLayout TSettingsGridFit::Caption(const TKontrolkaNastaw& Editor, const QFont& Font, int Width)
{
    return { Font, Editor.Caption(), DT_WORDBREAK | DT_EDITCONTROL, Editor.CaptionWidth(Width) };
}

int TSettingsGridFit::CaptionLines(TCustomGridPanel* Grid, const QFont& Font)
{
    int lines = 0;
    for (const TKontrolkaNastaw* editor : Grid->findChildren<TKontrolkaNastaw*>())
        lines = std::max(lines, static_cast<int>(Caption(*editor, Font, Grid->contentsRect().width()).Lines().size()));
    return lines;
}

bool TSettingsGridFit::Fits(const TKontrolkaNastaw& Editor, const QFont& Font, int Width)
{
    const TDrawTextLayout caption = Caption(Editor, Font, Width);
    if (caption.Lines().size() > 2 || caption.Width() > Editor.CaptionWidth(Width))
        return false;
    if (!Editor.ListShown())
        return true;
    QFont bold = Font;
    bold.setBold(true);
    const QFontMetrics list(bold);
    const int details = Editor.DetailsShown() ? Editor.List()->height() : 0;
    const int room = Width - Editor.ValueLeft(Width) - details - ListChrome(Editor.List()->ComboBox());
    for (int i = 0; i < Editor.List()->ItemCount(); ++i)
        if (list.horizontalAdvance(Editor.List()->ItemText(i)) > room)
            return false;
    return true;
}

int TSettingsGridFit::FittedHeight(TCustomGridPanel* Grid, const TFont& Base)
{
    const QList<TKontrolkaNastaw*> editors = Grid->findChildren<TKontrolkaNastaw*>();
    // One column: an editor is as wide as the grid.
    const int width = Grid->contentsRect().width();
    TFont font;
    font.Assign(Base);
    const auto allFit = [&] {
        return std::all_of(editors.begin(), editors.end(),
            [&](const TKontrolkaNastaw* Editor) { return Fits(*Editor, font.ToQFont(), width); });
    };
    for (int height = font.Height(); height > SmallestFontHeight && width > 0 && !allFit();)
        font.SetHeight(--height);
    return font.Height();
}

void TSettingsGridFit::Apply(TCustomGridPanel* Grid, const TFont& Font, int Lines)
{
    Grid->Font()->Assign(Font);
    const int row = RowHeight(Font.ToQFont(), Lines);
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
}
