#pragma once
#include <QFont>
#include <QString>
#include <vector>

// The lines DrawText makes of a text for a width: prefix characters taken
// out ("&" marks the next character for underlining, "&&" is one "&"), hard
// breaks, word breaks (a word longer than the width is cut between letters
// when the edit-control flag is set), and lines too wide shortened with
// "..." at the end, at a word, or in the middle of a path.
class TDrawTextLayout {
public:
    struct TLine {
        QString Text;
        // Index in Text of the underlined character, -1 for none.
        int Underline = -1;
        int Width = 0;
    };

    TDrawTextLayout(const QFont& Font, const QString& Text, unsigned Format, int Width);

    const std::vector<TLine>& Lines() const { return FLines; }
    int Width() const;
    int LineHeight() const { return FLineHeight; }
    bool Shortened() const { return FShortened; }
    // The text that gives these lines again, prefix characters restored.
    QString SourceText() const;

private:
    void AddParagraph(const TLine& Paragraph, bool WordBreak, bool CutWords, int Width);
    TLine Shorten(const TLine& Line, unsigned Format, int Width) const;
    TLine Measured(QString Text, int Underline) const;
    int Advance(const QString& Text) const;

    QFont FFont;
    int FLineHeight;
    std::vector<TLine> FLines;
    bool FPrefixes;
    bool FShortened = false;
};
