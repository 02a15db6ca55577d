#pragma once
#include "platform/vcl/TComponent.h"

#include <QWidget>

class TWinControl;

// A visible control: a widget in the owner tree. The parent widget frees its
// child controls, like a parent control does; `Name` is the widget's object
// name so that tests can find controls by name.
class TControl : public QWidget, public TComponent {
    Q_OBJECT
public:
    explicit TControl(TComponent* AOwner);

    void SetName(const QString& NewName) override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }

    bool Visible() const { return isWindow() ? isVisible() : visible_; }
    void SetVisible(bool Value);

    QString Caption() const { return caption_; }
    virtual void SetCaption(const QString& Value) { caption_ = Value; }

    // The hint shows as the control's tool tip while ShowHint is on.
    QString Hint() const { return hint_; }
    void SetHint(const QString& Value);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);

private:
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    QString caption_;
    QString hint_;
    bool showHint_ = false;
};
