#pragma once
#include "platform/vcl/TKeyEvent.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TTextLayoutTypes.h"
#include "platform/vcl/TWrapperControl.h"

class QLineEdit;

// A single-line edit. Its line edit is the window a hook filters: an event
// filter installed on LineEdit() sees every event before the edit does.
class TEdit : public TWrapperControl {
    Q_OBJECT
public:
    explicit TEdit(TComponent* AOwner);
    ~TEdit() override;

    QLineEdit* LineEdit() const { return FLine; }

    QString Text() const;
    void SetText(const QString& Value);
    void SetCaption(const QString& Value) override { SetText(Value); }
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    // Set when the user changed the text since it was last set or cleared.
    bool Modified() const;
    void SetModified(bool Value);

    int SelStart() const;
    int SelLength() const;
    void SetSel(int Start, int End);
    void SelectAll();
    // The index of the character nearest to a point in client coordinates.
    int CharFromPos(const QPoint& Point) const;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // The height the edit takes when it sizes itself to its font.
    int AutoHeight() const;
    // Upper case turns every letter typed or set into a capital.
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    // The most characters the user may type; 0 sets no limit.
    int MaxLength() const;
    void SetMaxLength(int Value);

    // The edit took or lost the focus.
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    // A key went down in the edit; a handler that sets Key to 0 keeps it
    // from the edit.
    TKeyEvent OnKeyDown;
    // Every change of the text, the program's as well as the user's.
    TNotifyEvent OnChange;

    void Dispatch(TMessage& Message) override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QLineEdit* FLine;
    TAlignment FAlignment = taLeftJustify;
    TEditCharCase FCharCase = ecNormal;
};
