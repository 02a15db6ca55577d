#pragma once
#include "platform/vcl/TWrapperControl.h"

class QLabel;

// A bar along the bottom of a window that shows one line of text.
class TStatusBar : public TWrapperControl {
    Q_OBJECT
public:
    explicit TStatusBar(TComponent* AOwner);

    QString SimpleText() const;
    void SetSimpleText(const QString& Value);

private:
    QLabel* FText;
};
