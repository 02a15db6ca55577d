#pragma once
#include <QTabBar>

#include <vector>

class TTabPaddingStyle;

// A tab bar whose tabs give way before it scrolls: with half the style's
// padding beside their texts, and then in a smaller font, down to
// SmallestFont pixels, until they fit the bar's width and height. Only a row
// that does not fit even so shows the scroll arrows.
class TFittedTabBar : public QTabBar {
    Q_OBJECT
public:
    static constexpr int SmallestFont = 9;

    explicit TFittedTabBar(QWidget* Parent = nullptr);

    // Takes the font in which the tabs fit Room (a height of 0 leaves the
    // height free); a no-op when neither the room, the tabs nor the
    // inherited font changed since the last fit.
    void FitTo(QSize Room);
    // The tabs stood whole in the room last fitted to, without the arrows.
    bool Whole() const { return FWhole; }
    // The row of each tab where rows Width wide take as many tabs as fit
    // them at their full size; the bar is fitted to room without end.
    std::vector<int> RowsIn(int Width);
    // Shows the tabs Shown marks, hides the others, and fits to Room.
    void ShowTabs(const std::vector<bool>& Shown, QSize Room);

protected:
    bool event(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void tabLayoutChange() override;

private:
    // The width of the tabs at their narrowest in the current font; -1
    // where one is higher than Height (0 leaves the height free).
    int Needed(int Height) const;
    // The tabs at their narrowest in the current font fit Room.
    bool Fits(QSize Room) const;

    TTabPaddingStyle* FStyle;
    QString FFitted;
    bool FFitting = false;
    bool FHeld = false;
    bool FFitPending = false;
    bool FWhole = true;
};
