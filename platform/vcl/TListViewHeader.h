#pragma once
#include <QHeaderView>
#include <cstdint>
#include <functional>
#include <vector>

// A header notification: its code (HDN_*), the item, the item's format that
// a handler of HDN_ITEMCHANGINGW may rewrite, and for HDN_DROPDOWN the
// split button's rectangle.
struct THeaderNotification {
    int Code = 0;
    int Item = -1;
    std::uint32_t* Format = nullptr;
    QRect DropDownRect;
};

// The column header of a report list view. It keeps the header's window
// style bits and each item's format bits, paints sort arrows, split buttons
// and check boxes, and reports double clicks, check-box clicks and
// split-button clicks on its items.
class TListViewHeader : public QHeaderView {
public:
    explicit TListViewHeader(QWidget* Parent);

    std::uint32_t Style() const { return FStyle; }
    void SetStyle(std::uint32_t Value);
    // The item's format; a new one is first offered to the list view.
    std::uint32_t ItemFormat(int Item) const;
    void SetItemFormat(int Item, std::uint32_t Format);

    QRect CheckBoxRect(int Item) const;
    QRect DropDownRect(int Item) const;

    std::function<void(THeaderNotification&)> OnNotify;

    static constexpr int SplitWidth = 16;
    static constexpr int CheckSide = 13;

protected:
    void paintSection(QPainter* Painter, const QRect& Rect, int Item) const override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    void Notify(int Code, int Item, const QRect& Rect = {});
    QRect SectionRect(int Item) const;

    std::uint32_t FStyle = 0;
    std::vector<std::uint32_t> FFormats;
};
