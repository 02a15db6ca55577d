#pragma once
#include "platform/vcl/TWrapperControl.h"

class QPlainTextEdit;

// A text area of several lines; its caption is its text. A double click in
// the text reaches OnDblClick.
class TMemo : public TWrapperControl {
    Q_OBJECT
public:
    explicit TMemo(TComponent* AOwner);

    QString Text() const;
    void SetText(const QString& Value);
    void SetCaption(const QString& Value) override { SetText(Value); }
    void SetReadOnly(bool Value);
    // The text colour follows the font's colour.
    void Dispatch(TMessage& Message) override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPlainTextEdit* Editor() const;
};
