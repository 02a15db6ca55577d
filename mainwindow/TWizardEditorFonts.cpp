#include "mainwindow/TWizardEditorFonts.h"

#include "controls/TKontrolkaNastaw.h"
#include "mainwindow/TEditorMeasure.h"
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace TWizardEditorFonts {

namespace {

// The font the editor draws its caption with, Height high.
QFont FontAt(const TKontrolkaNastaw& Editor, int Height)
{
    TFont font;
    font.Assign(*Editor.Font());
    font.SetHeight(Height);
    return font.ToQFont();
}

// The caption's room at a font Height high: where a list shows, what its
// longest item leaves of the caption's share.
int CaptionRoom(const TKontrolkaNastaw& Editor, int Height)
{
    if (!Editor.ListShown())
        return Editor.CaptionRect().Width();
    const int value = std::max(Editor.FLeastValueWidth, TEditorMeasure::ValueWidth(Editor, FontAt(Editor, Height)));
    return std::min(Editor.CaptionShare(Editor.Width()), Editor.Width() - value) - Editor.CaptionMargins();
}

// The value's field, measured as the field measures itself, no taller than
// the editor: a field squeezed below its line shows its value cut.
bool ValueFits(const TKontrolkaNastaw& Editor, const QFont& Font)
{
    const auto* field = Editor.findChild<QLineEdit*>();
    if (!field || !field->isVisibleTo(&Editor))
        return true;
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth
        = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    // A line, its margin above and below, and the field's text margins.
    const QMargins margins = field->textMargins();
    const int line = QFontMetrics(Font).height() + 2 + margins.top() + margins.bottom();
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(0, line), field).height()
        <= Editor.Height();
}

// The caption's lines no taller than its editor, a pixel short being no cut
// as the line has room above its glyphs, and none wider than its room; a
// list's longest item beside it.
bool Fits(const TKontrolkaNastaw& Editor, int Height)
{
    const int width = CaptionRoom(Editor, Height);
    if (width <= 0)
        return false;
    const QFont font = FontAt(Editor, Height);
    const TDrawTextLayout caption(font, Editor.Caption(), DT_WORDBREAK | DT_EDITCONTROL, width);
    return ValueFits(Editor, font) && caption.Width() <= width
        && static_cast<int>(caption.Lines().size()) * caption.LineHeight() <= Editor.CaptionRect().Height() + 1;
}

void FitPage(TWinControl& Page)
{
    const QList<TKontrolkaNastaw*> editors = Page.findChildren<TKontrolkaNastaw*>();
    const auto allFit = [&](int Height) {
        return std::all_of(editors.begin(), editors.end(),
            [&](const TKontrolkaNastaw* Editor) { return !Editor->isVisibleTo(&Page) || Fits(*Editor, Height); });
    };
    int height = Page.Font()->Height();
    while (height > TEditorMeasure::SmallestFontHeight && !allFit(height))
        --height;
    // Hidden ones too: an editor shown later stands like the others.
    for (TKontrolkaNastaw* editor : editors)
        editor->Font()->SetHeight(height);
}

} // namespace

void Fit(TWinControl* PageArea)
{
    for (int index = 0; index < PageArea->ControlCount(); ++index)
        if (auto* page = dynamic_cast<TWinControl*>(PageArea->Controls(index)); page && page->Visible())
            FitPage(*page);
}

} // namespace TWizardEditorFonts
