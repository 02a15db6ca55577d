#pragma once
#include "platform/vcl/TWinControl.h"

#include <QString>

class QTextEdit;

// A read-only text box without a border over its own colour: the text, its
// line count, and a range of characters coloured. It shows only while it
// holds text. Lines break at "\r\n" or "\n" and wrap at the control's
// width; positions count the text as given.
class TRichEdit : public TWinControl {
    Q_OBJECT
public:
    explicit TRichEdit(TComponent* AOwner);
    ~TRichEdit() override;

    QString Text() const;
    // The text replaces the old one in the font's colour; the control is
    // visible exactly when the text is not empty.
    void SetText(const QString& Value);
    // Lines the text takes at the control's width; a closing line break
    // opens none; 0 for no text.
    int LineCount() const;
    // Characters Start .. Start + Length - 1 take the colour.
    void ColorRange(int Start, int Length, TColor Color);
    // The background and the font (size, colour) the text is shown in.
    void SetBackground(TColor Value);
    void SetTextFont(int Size, TColor Color);

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    // Where a position of the text lies in the shown text, which has no "\r".
    int ShownPosition(int Position) const;

    QString FText;
    QTextEdit* FEdit;
    TColor FTextColor = 0;
};
