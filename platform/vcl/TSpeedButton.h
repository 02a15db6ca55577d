#pragma once
#include "platform/vcl/TWrapperControl.h"

#include <QImage>

class QToolButton;

// A tool button that never takes the focus. Buttons of one parent that share
// a non-zero GroupIndex act as a group: a click holds the button down and
// raises the others; with AllowAllUp a click on the held button raises it.
class TSpeedButton : public TWrapperControl {
    Q_OBJECT
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    QToolButton* Button() const { return FButton; }
    void SetCaption(const QString& Value) override;
    const QImage& Glyph() const { return FGlyph; }
    void SetGlyph(const QImage& Value);
    bool Flat() const;
    void SetFlat(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool Down() const { return FDown; }
    // Holding a button down raises the others of its group.
    void SetDown(bool Value);

    void Click() override;

private:
    void UserClick();

    QToolButton* FButton;
    QImage FGlyph;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FDown = false;
};
