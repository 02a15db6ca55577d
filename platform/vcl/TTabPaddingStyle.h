#pragma once
#include <QProxyStyle>

// The style of a tab bar whose tabs may keep only half the padding the
// style gives them beside their texts: the tab's size and the room its
// text is drawn in both follow the narrowed padding.
class TTabPaddingStyle : public QProxyStyle {
    Q_OBJECT
public:
    bool Narrowed() const { return FNarrowed; }
    void SetNarrowed(bool Value) { FNarrowed = Value; }

    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override;

private:
    bool FNarrowed = false;
};
