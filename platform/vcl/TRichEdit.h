#pragma once
#include "platform/vcl/TWinControl.h"

#include <QString>

class QTextEdit;

// A read-only text box without a border over its own colour: the text, its
// line count, and a range of characters coloured. It shows only while it
// holds text. Lines break at "\r\n" or "\n" and wrap at the control's
// width; positions count the text as given. As a log (SetLogView) it stays
// shown, takes the focus, scrolls both ways without wrapping, and takes
// coloured lines at its end.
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

    // The control as a log view, in a fixed-pitch font of the size.
    void SetLogView(const QString& Family, int Size);
    // A line in the colour after the last one. The caret goes there and the
    // view follows it only while the selection shows (HideSelection off) or
    // the control has the focus: a view the user reads stays where it is.
    void AppendLine(const QString& Line, TColor Color);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    bool Focused() const;
    void SetFocus();
    QTextEdit* Editor() const { return FEdit; }
    // The log view got the focus.
    TNotifyEvent OnEnter;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Where a position of the text lies in the shown text, which has no "\r".
    int ShownPosition(int Position) const;

    QString FText;
    QTextEdit* FEdit;
    TColor FTextColor = 0;
    bool FHideWhenEmpty = true;
    bool FHideSelection = true;
};
