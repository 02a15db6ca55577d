/*
 * Measures setting editors in a font that need not be their own, so a caller can try fonts before
 * it applies one. ValueWidth is the base: the caption's wrapping and both fit tests start from the
 * room the value part takes. CaptionLines and ColumnNeed then take the largest need among the
 * editors under a holder, and RowHeight turns a line count into pixels. Nothing here changes an
 * editor.
 */
#include "mainwindow/TEditorMeasure.h"

#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyComboBox.h"
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TWinControl.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace TEditorMeasure {

int RowHeight(const QFont& Font, int Lines)
{
    // A font 15 pixels high gives 19 for one line, raised to 28, and 34 for two.
    return std::max(SmallestRowHeight, Lines * QFontMetrics(Font).height() + 4);
}

int ValueWidth(const TKontrolkaNastaw& Editor, const QFont& Font)
{
    if (!Editor.ListShown())
        return 0;
    QFont bold = Font;
    // The list draws bold, so measuring in the plain font would come out too narrow.
    bold.setBold(true);
    // The details button is as wide as the list will stand high in Font.
    const int side = TKontrolkaNastaw::ValueHeight(Editor.List()->Height(), bold, Editor.Height());
    return Editor.List()->WholeWidth(bold) + (Editor.DetailsShown() ? Editor.DetailsWidth(side) : 0);
}

namespace {

TDrawTextLayout CaptionBeside(const TKontrolkaNastaw& Editor, const QFont& Font, int Width, int Value)
{
    return { Font, Editor.Caption(), DT_WORDBREAK | DT_EDITCONTROL, Editor.CaptionWidth(Width, Value) };
}

} // namespace

TDrawTextLayout Caption(const TKontrolkaNastaw& Editor, const QFont& Font, int Width)
{
    return CaptionBeside(Editor, Font, Width, ValueWidth(Editor, Font));
}

int CaptionLines(const TWinControl& Holder, const QFont& Font, int Width)
{
    int lines = 0;
    for (const TKontrolkaNastaw* editor : Holder.findChildren<TKontrolkaNastaw*>())
        lines = std::max(lines, static_cast<int>(Caption(*editor, Font, Width).Lines().size()));
    return lines;
}

bool FitsTwoLines(const TKontrolkaNastaw& Editor, const QFont& Font, int Width)
{
    const int value = ValueWidth(Editor, Font);
    const TDrawTextLayout caption = CaptionBeside(Editor, Font, Width, value);
    // The width test catches a single word wider than the caption's room, which wrapping cannot
    // break.
    return caption.Lines().size() <= 2 && caption.Width() <= Editor.CaptionWidth(Width, value)
        && Width - Editor.ValueLeft(Width, value) >= value;
}

int ColumnNeed(const TWinControl& Column, const QFont& Font)
{
    const QFontMetrics metrics(Font);
    int need = 0;
    for (const TKontrolkaNastaw* editor : Column.findChildren<TKontrolkaNastaw*>()) {
        int word = 0;
        for (const QString& part : editor->Caption().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            word = std::max(word, metrics.horizontalAdvance(part));
        const int caption = word + editor->CaptionMargins();
        // With a caption of 100, a value of 60 and a share of 0.4 the need is max(160, 250) = 250,
        // the width whose 0.4 part is 100. The floor of 0.05 keeps a zero share from dividing.
        const int editorNeed = std::max(caption + ValueWidth(*editor, Font),
            static_cast<int>(std::ceil(caption / std::max(editor->FCaptionShare, 0.05))));
        need = std::max(need, editorNeed);
    }
    return need;
}

} // namespace TEditorMeasure
