#pragma once
#include "platform/vcl/TEmbeddedWidget.h"

class QLineEdit;

// A one-line text field. Its caption is its text, so that translation by
// Tag fills it.
class TEdit : public TEmbeddedWidget {
    Q_OBJECT
public:
    explicit TEdit(TComponent* AOwner);

    QString Text() const;
    // Keeps the caret and the selection where they were.
    void SetText(const QString& Value);
    void SetCaption(const QString& Value) override { SetText(Value); }
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    QLineEdit* LineEdit() const;
};
