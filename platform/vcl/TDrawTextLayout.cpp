/*
 * Breaks a text into measured lines, all of it in the constructor; the public methods afterwards
 * only read the result. The constructor takes out the prefix characters and collects one paragraph
 * at a time, AddParagraph splits it at the width, and Shorten then replaces the lines still too
 * wide when an ellipsis flag is set. Lines cut or shortened go through Measured again, so the
 * stored width belongs to the final text. The underline index travels with the text and is moved
 * or dropped at each cut.
 */
#include "platform/vcl/TDrawTextLayout.h"

#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TTextWidths.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// Shorten counts these three characters when it moves an underline that comes after them.
const QString Ellipsis = QStringLiteral("...");

// The underlined character's index in the part [From, From + Length) of a
// line, -1 when it lies outside.
int UnderlineIn(int Underline, int From, int Length)
{
    return Underline >= From && Underline < From + Length ? Underline - From : -1;
}

} // namespace

TDrawTextLayout::TDrawTextLayout(const QFont& Font, const QString& Text, unsigned Format, int Width)
    : FFont(Font)
    , FLineHeight(QFontMetrics(Font).height())
    , FPrefixes(!(Format & DT_NOPREFIX))
{
    const bool prefixes = FPrefixes;
    const bool singleLine = Format & DT_SINGLELINE;
    // DT_SINGLELINE wins over DT_WORDBREAK; carriage returns and line feeds then stay in the text
    // as ordinary characters.
    const bool wordBreak = (Format & DT_WORDBREAK) && !singleLine;
    const bool cutWords = Format & DT_EDITCONTROL;
    QString paragraph;
    int underline = -1;
    const auto endParagraph = [&] {
        AddParagraph(Measured(paragraph, underline), wordBreak, cutWords, Width);
        paragraph.clear();
        underline = -1;
    };
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        // "&File" gives "File" with underline 0, and "A&&B" gives "A&B" with none. Only the first
        // mark of a paragraph counts, and a lone "&" ending the text is dropped.
        if (prefixes && c == u'&') {
            if (++i == Text.size())
                break;
            if (Text[i] != u'&' && underline < 0)
                underline = static_cast<int>(paragraph.size());
            paragraph += Text[i];
        } else if (!singleLine && (c == u'\r' || c == u'\n')) {
            if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
                ++i;
            endParagraph();
        } else {
            paragraph += c;
        }
    }
    // The last paragraph has no break after it. At a width of 0 or more, an empty text still gets
    // one empty line here.
    endParagraph();
    if (!(Format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)))
        return;
    for (TLine& line : FLines) {
        if (line.Width > Width) {
            line = Shorten(line, Format, Width);
            FShortened = true;
        }
    }
}

int TDrawTextLayout::Advance(const QString& Text) const
{
    return TTextWidths::Of(FFont, Text);
}

TDrawTextLayout::TLine TDrawTextLayout::Measured(QString Text, int Underline) const
{
    // Measured before Text is moved into the result.
    const int width = Advance(Text);
    return { std::move(Text), Underline, width };
}

void TDrawTextLayout::AddParagraph(const TLine& Paragraph, bool WordBreak, bool CutWords, int Width)
{
    const QString& text = Paragraph.Text;
    const int n = static_cast<int>(text.size());
    if (!WordBreak || Paragraph.Width <= Width) {
        FLines.push_back(Paragraph);
        return;
    }
    const auto fits = [&](int From, int Length) { return Advance(text.mid(From, Length)) <= Width; };
    const auto addLine = [&](int From, int Length) {
        // Spaces ending a line are left out of its text and width, and an underline on one of them
        // is lost.
        int trimmed = Length;
        while (trimmed > 0 && text[From + trimmed - 1] == u' ')
            --trimmed;
        FLines.push_back(Measured(text.mid(From, trimmed), UnderlineIn(Paragraph.Underline, From, trimmed)));
    };
    int start = 0;
    while (start < n) {
        if (fits(start, n - start)) {
            addLine(start, n - start);
            return;
        }
        // The last space before which the line still fits.
        int breakAt = -1;
        // With "ab cd ef" and room for "ab cd", the spaces at 2 and 5 both fit, so this line ends
        // at 5 and the next starts at 6.
        for (int i = start + 1; i < n; ++i) {
            if (text[i] != u' ')
                continue;
            if (!fits(start, i - start))
                break;
            breakAt = i;
        }
        int end = breakAt;
        if (end < 0) {
            // The first word alone is too wide.
            end = static_cast<int>(text.indexOf(u' ', start));
            if (end < 0)
                end = n;
            if (CutWords) {
                // One letter is taken even when it does not fit; otherwise start would not move on
                // in a very narrow width.
                int length = 1;
                while (start + length < end && fits(start, length + 1))
                    ++length;
                end = start + length;
            }
        }
        addLine(start, end - start);
        start = end;
        while (start < n && text[start] == u' ')
            ++start;
    }
}

TDrawTextLayout::TLine TDrawTextLayout::Shorten(const TLine& Line, unsigned Format, int Width) const
{
    const QString& text = Line.Text;
    const auto fits = [&](const QString& candidate) { return Advance(candidate) <= Width; };
    if (Format & DT_PATH_ELLIPSIS) {
        const int separator = static_cast<int>(std::max(text.lastIndexOf(u'\\'), text.lastIndexOf(u'/')));
        if (separator > 0) {
            const QString tail = text.mid(separator);
            // The last name and its separator stay whole while letters before them go.
            // "C:\dir\file.txt" has its separator at 6, so the first try is "C:\di...\file.txt"
            // with keep 5; an underline on the "f" moves from 7 to 7 - 6 + 5 + 3 = 9. When even
            // keep 0 is too wide, the ways below are tried.
            for (int keep = separator - 1; keep >= 0; --keep) {
                const QString candidate = text.left(keep) + Ellipsis + tail;
                if (!fits(candidate))
                    continue;
                const int underline = Line.Underline < keep ? Line.Underline
                    : Line.Underline >= separator           ? Line.Underline - separator + keep + 3
                                                            : -1;
                return Measured(candidate, underline);
            }
        }
    }
    if (Format & DT_WORD_ELLIPSIS) {
        // "one two three" is tried as "one two...", then as "one...". The loop ends before space -
        // 1 could be -1, which lastIndexOf takes as the last character.
        for (int space = static_cast<int>(text.lastIndexOf(u' ')); space > 0;
             space = static_cast<int>(text.lastIndexOf(u' ', space - 1))) {
            int keep = space;
            while (keep > 0 && text[keep - 1] == u' ')
                --keep;
            const QString candidate = text.left(keep) + Ellipsis;
            if (keep > 0 && fits(candidate))
                return Measured(candidate, UnderlineIn(Line.Underline, 0, keep));
        }
    }
    // The last resort for every ellipsis flag. At keep 0 the bare "..." is returned without a
    // check, so the line can still be wider than Width.
    int keep = static_cast<int>(text.size()) - 1;
    while (keep > 0 && !fits(text.left(keep) + Ellipsis))
        --keep;
    keep = std::max(keep, 0);
    return Measured(text.left(keep) + Ellipsis, UnderlineIn(Line.Underline, 0, keep));
}

int TDrawTextLayout::Width() const
{
    int width = 0;
    for (const TLine& line : FLines)
        width = std::max(width, line.Width);
    return width;
}

QString TDrawTextLayout::SourceText() const
{
    QString source;
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (i > 0)
            source += u'\n';
        const TLine& line = FLines[i];
        // An "A&B" with its underline at 2 comes back as "A&&&B": the doubled "&" first, then the
        // mark before "B".
        for (qsizetype c = 0; c < line.Text.size(); ++c) {
            if (c == line.Underline)
                source += u'&';
            if (FPrefixes && line.Text[c] == u'&')
                source += u'&';
            source += line.Text[c];
        }
    }
    return source;
}
