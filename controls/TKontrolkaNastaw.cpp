#include "controls/TKontrolkaNastaw.h"

#include "controls/TMyButton.h"
#include "controls/TMyComboBox.h"
#include "controls/TSpinner.h"
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TCursor.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLayoutRequest.h"
#include "platform/vcl/TTextWidths.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <utility>

namespace Vcl::Morvctrls {

namespace {
const TFontAttributes EditorFontInheritance{ atFontName, atFontHeight, atFontSize, atFontQuality, atFontCharset,
    atFontPitch };
// A value editor's frame and margins around its font's line.
constexpr int ValueFrame = 3;
}

TKontrolkaNastaw::TKontrolkaNastaw(TComponent* AOwner) : TMyPanel(AOwner)
{
    DisableAlign();
    SetShowCaption(true);
    SetWordWrap(true);
    SetAlignment(taLeftJustify);
    SetBevelOuter(bvNone);
    SetBevelKind(bkNone);
    SetParentColor(true);
    // Style and colour stay the editor's own from the start, not from the
    // page's font until the first focus change.
    SetParentFont(false);
    SetParentBackground(false);
    SetFontInheritance(EditorFontInheritance);
    FFocusConnection = connect(qApp, &QApplication::focusChanged, this, &TKontrolkaNastaw::FocusMoved);
    EnableAlign();
}

TKontrolkaNastaw::~TKontrolkaNastaw()
{
    // The focus moves while the children go; this editor must not hear it.
    disconnect(FFocusConnection);
    for (QWidget* child :
        { static_cast<QWidget*>(FSpinner), static_cast<QWidget*>(FList), static_cast<QWidget*>(FDetailsButton) })
        if (child)
            child->removeEventFilter(this);
}

TMyButton* TKontrolkaNastaw::DetailsButton() const
{
    if (FDetailsButton)
        return FDetailsButton;
    auto* self = const_cast<TKontrolkaNastaw*>(this);
    FDetailsButton = new TMyButton(self);
    FDetailsButton->SetName(QStringLiteral("details"));
    FDetailsButton->SetVisible(false);
    FDetailsButton->SetParent(self);
    FDetailsButton->SetTag(-1);
    FDetailsButton->SetAlign(alCustom);
    FDetailsButton->SetCaption(QStringLiteral("..."));
    FDetailsButton->SetHint(FDetailsHint);
    FDetailsButton->SetShowHint(false);
    FDetailsButton->SetParentFont(false);
    FDetailsButton->OnClick = TNotifyEvent(self, &TKontrolkaNastaw::DetailsClick);
    FDetailsButton->setCursor(CursorShape(crHandPoint));
    FDetailsButton->SetFontInheritance(EditorFontInheritance);
    FDetailsButton->installEventFilter(self);
    // Last in the editor's tab chain, after the spinner or the list.
    if (QWidget* value = LastValueWidget())
        QWidget::setTabOrder(value, FDetailsButton);
    return FDetailsButton;
}

bool TKontrolkaNastaw::DetailsShown() const
{
    return FDetailsButton && FDetailsButton->isVisibleTo(this);
}

void TKontrolkaNastaw::SetDetailsHint(const QString& Hint)
{
    FDetailsHint = Hint;
    if (FDetailsButton)
        FDetailsButton->SetHint(Hint);
}

TSpinner* TKontrolkaNastaw::Spinner() const
{
    if (FSpinner)
        return FSpinner;
    auto* self = const_cast<TKontrolkaNastaw*>(this);
    FSpinner = new TSpinner(self);
    FSpinner->SetName(QStringLiteral("spinner"));
    FSpinner->SetVisible(false);
    FSpinner->SetAutoSize(true);
    FSpinner->SetAlignment(taLeftJustify);
    FSpinner->SetAlign(alCustom);
    FSpinner->SetPosition(FValue);
    FSpinner->SetStyle(FValueEnabled ? ssAll : ssEdit);
    FSpinner->SetEnabled(FValueEnabled);
    FSpinner->OnChange = TNotifyEvent(self, &TKontrolkaNastaw::SpinnerChange);
    FSpinner->OnScroll = TScrollEvent(self, &TKontrolkaNastaw::SpinnerScroll);
    FSpinner->installEventFilter(self);
    FSpinner->SetParent(self);
    // Hidden until the owner shows it; before the details button in the
    // tab chain.
    if (FList)
        QWidget::setTabOrder(FList->Inner(), FSpinner->Edit()->Inner());
    if (FDetailsButton) {
        FSpinner->stackUnder(FDetailsButton);
        QWidget::setTabOrder(FSpinner->Edit()->Inner(), FDetailsButton);
    }
    self->ApplyEditorFont(FSpinner);
    return FSpinner;
}

QWidget* TKontrolkaNastaw::LastValueWidget() const
{
    if (FSpinner && FList)
        return FList->Inner();
    if (FSpinner)
        return FSpinner->Edit()->Inner();
    return FList ? FList->Inner() : nullptr;
}

TMyComboBox* TKontrolkaNastaw::List() const
{
    if (FList)
        return FList;
    auto* self = const_cast<TKontrolkaNastaw*>(this);
    FList = new TMyComboBox(self);
    FList->SetName(QStringLiteral("list"));
    FList->SetAlign(alCustom);
    FList->SetStyle(csDropDownList);
    FList->SetDropDownCount(50);
    FList->OnChange = TNotifyEvent(self, &TKontrolkaNastaw::ListChange);
    // Shown where the spinner is not, as one made with the editor stands
    // until the owner chooses; below the details button and right after the
    // spinner in the tab chain.
    FList->SetEnabled(FValueEnabled);
    FList->installEventFilter(self);
    FList->SetParent(self);
    if (FSpinner && !FSpinner->isHidden())
        FList->SetVisible(false);
    if (FDetailsButton)
        FList->stackUnder(FDetailsButton);
    if (FSpinner)
        QWidget::setTabOrder(FSpinner->Edit()->Inner(), FList->Inner());
    if (FDetailsButton)
        QWidget::setTabOrder(FList->Inner(), FDetailsButton);
    self->ApplyEditorFont(FList);
    const QAbstractItemModel* items = FList->ComboBox()->model();
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(items, signal, self, &TKontrolkaNastaw::ValueWidthChanged);
    connect(items, &QAbstractItemModel::modelReset, self, &TKontrolkaNastaw::ValueWidthChanged);
    return FList;
}

bool TKontrolkaNastaw::ListShown() const
{
    return FList && FList->isVisibleTo(this);
}

void TKontrolkaNastaw::SetPosition(int Value)
{
    if (FSpinner)
        FSpinner->SetPosition(Value);
    if (FList)
        FList->SetItemIndex(FList->IndexOfObject(Value));
    FValue = Value;
}

void TKontrolkaNastaw::SetVisibleEnabled(bool Visible, bool Enabled)
{
    if (this->Visible() != Visible)
        SetVisible(Visible);
    FValueEnabled = Enabled;
    if (FSpinner) {
        FSpinner->SetStyle(Enabled ? ssAll : ssEdit);
        if (FSpinner->Enabled() != Enabled)
            FSpinner->SetEnabled(Enabled);
    }
    if (FList && FList->Enabled() != Enabled)
        FList->SetEnabled(Enabled);
}

void TKontrolkaNastaw::SetWarning(bool On)
{
    if (On)
        SetColor(WarningColor);
    else
        SetParentColor(true);
}

void TKontrolkaNastaw::FocusEditor()
{
    if (!isEnabled() || !isVisible())
        return;
    // The first child in tab order that takes the focus: the value editor.
    for (TWinControl* editor : { static_cast<TWinControl*>(FSpinner), static_cast<TWinControl*>(FList) })
        if (editor && editor->isVisibleTo(this) && editor->isEnabled()) {
            editor->setFocus(Qt::TabFocusReason);
            return;
        }
    setFocus(Qt::OtherFocusReason);
}

void TKontrolkaNastaw::DoChange()
{
    if (FOnChange)
        FOnChange(this);
}

void TKontrolkaNastaw::DoScroll(TScrollCode Code, int& Value)
{
    if (FOnScroll)
        FOnScroll(this, Code, Value);
}

void TKontrolkaNastaw::Click()
{
    const QWidget* focused = QApplication::focusWidget();
    if (!(focused && (focused == this || isAncestorOf(focused))))
        FocusEditor();
    TMyPanel::Click();
}

void TKontrolkaNastaw::DetailsClick(TObject*)
{
    if (FOnDetailsClick)
        FOnDetailsClick(this);
}

void TKontrolkaNastaw::SpinnerChange(TObject*)
{
    DoChange();
}

void TKontrolkaNastaw::SpinnerScroll(TObject*, TScrollCode Code, int& Position)
{
    DoScroll(Code, Position);
    if (Code == scEndScroll)
        FValue = Position;
}

void TKontrolkaNastaw::ListChange(TObject*)
{
    int value = -1;
    const int index = FList->ItemIndex();
    if (index >= 0 && index < FList->ItemCount()) {
        value = static_cast<int>(FList->ItemObject(index));
        const int taken = value;
        DoScroll(scEndScroll, value);
        if (value != taken)
            FList->SetItemIndex(FList->IndexOfObject(value));
    }
    FValue = value;
    DoChange();
}

// --- fonts and focus -------------------------------------------------------

void TKontrolkaNastaw::ApplyFonts()
{
    FApplyingFonts = true;
    if (FSpinner)
        ApplyEditorFont(FSpinner);
    if (FList)
        ApplyEditorFont(FList);
    FApplyingFonts = false;
}

void TKontrolkaNastaw::ApplyEditorFont(TControl* Editor)
{
    TFont font;
    font.Assign(*Font());
    font.SetColor(Editor->Font()->Color());
    font.SetStyle(TFontStyles{ fsBold });
    Editor->SetFont(font);
}

void TKontrolkaNastaw::FontChanged()
{
    TMyPanel::FontChanged();
    if (!FApplyingFonts)
        ApplyFonts();
    if (FList)
        ValueWidthChanged();
}

void TKontrolkaNastaw::ValueWidthChanged()
{
    if (std::exchange(FRealignPending, true))
        return;
    // The window's layout pass lays the editor out with the grid or page
    // around it, once the items and fonts have all come; in a window
    // without one the editor does so itself then.
    if (!TLayoutRequest::Send(this))
        QMetaObject::invokeMethod(this, &TKontrolkaNastaw::RealignIfChanged, Qt::QueuedConnection);
}

void TKontrolkaNastaw::RealignIfChanged()
{
    if (!std::exchange(FRealignPending, false))
        return;
    Realign();
    Invalidate();
}

void TKontrolkaNastaw::FocusMoved(QWidget* Old, QWidget* Now)
{
    const bool was = Old && (Old == this || isAncestorOf(Old));
    const bool is = Now && (Now == this || isAncestorOf(Now));
    if (was == is)
        return;
    // The caption, which takes the editor's font, shows the focus underlined.
    Font()->SetStyle(is ? TFontStyles{ fsUnderline } : TFontStyles{});
    if (is && OnEnter)
        OnEnter(this);
}

// --- caption and layout ----------------------------------------------------

void TKontrolkaNastaw::Paint()
{
    const TRect room = CaptionRect();
    TRect text = room;
    DrawText(room, text);
}

TRect TKontrolkaNastaw::CaptionRect() const
{
    TRect r = ClientRect();
    AdjustClientRect(r);
    const TPadding& padding = *Padding();
    r = { r.Left + padding.Left(), r.Top + padding.Top(), r.Right - padding.Right(), r.Bottom - padding.Bottom() };
    return { r.Left + FCaptionLeft, r.Top, r.Left + FCaptionLeft + CaptionWidth(r.Width()), r.Bottom };
}

int TKontrolkaNastaw::ValueWidth() const
{
    if (!ListShown())
        return FLeastValueWidth;
    return std::max(FLeastValueWidth,
        FList->WholeWidth(FList->ComboBox()->font()) + (DetailsShown() ? DetailsWidth(FList->Height()) : 0));
}

int TKontrolkaNastaw::CaptionLeast(int Room) const
{
    const QFont font = Font()->ToQFont();
    const int height = ClientRect().Height();
    if (FLeast.Room == Room && FLeast.Height == height && FLeast.Caption == Caption() && FLeast.Font == font)
        return FLeast.Width;
    const auto fits = [&](int Width, std::size_t Lines) {
        const TDrawTextLayout layout(font, Caption(), DT_WORDBREAK, Width);
        return layout.Width() <= Width && layout.Lines().size() <= Lines;
    };
    // No more lines than the editor holds, or than the share gives where
    // it holds fewer.
    const TDrawTextLayout atShare(font, Caption(), DT_WORDBREAK, std::max(Room, 1));
    const std::size_t lines
        = std::max<std::size_t>(atShare.Lines().size(), (height + 1) / std::max(atShare.LineHeight(), 1));
    int low = 0, high = std::max(Room, 0);
    while (low < high) {
        const int middle = (low + high) / 2;
        if (fits(middle, lines))
            high = middle;
        else
            low = middle + 1;
    }
    FLeast = { Room, height, Caption(), font, high };
    return high;
}

int TKontrolkaNastaw::CaptionWidth(int Width, int Value) const
{
    return ValueLeft(Width, Value) - FCaptionLeft - FCaptionRight;
}

int TKontrolkaNastaw::CaptionShare(int Width) const
{
    return static_cast<int>(std::trunc(Width * FCaptionShare + 0.5));
}

int TKontrolkaNastaw::ValueLeft(int Width, int Value) const
{
    // A technician must read the chosen value whole: where the share would
    // cut the list's longest item, the caption gives way as far as it stays
    // whole.
    const int shared = CaptionShare(Width);
    const int margins = FCaptionLeft + FCaptionRight;
    if (Width - Value >= shared)
        return shared;
    return std::max(std::min(shared, margins + CaptionLeast(shared - margins)), Width - Value);
}

void TKontrolkaNastaw::SetCaptionMargins(int Left, int Right)
{
    FCaptionLeft = Left;
    FCaptionRight = Right;
    Invalidate();
}

void TKontrolkaNastaw::CustomAlignPosition(TControl* AControl, int& NewLeft, int& NewTop, int& NewWidth, int& NewHeight,
    TRect& Rect)
{
    const int w = Rect.Width();
    const int h = Rect.Height();
    const int valueLeft = ValueLeft(w);
    if (AControl == FDetailsButton) {
        // As high as the value editor shown, or as it would be.
        const bool spinner = FSpinner && (FSpinner->isVisibleTo(this) || !FList);
        const TControl* value = spinner ? static_cast<TControl*>(FSpinner) : FList;
        const int side = value ? value->Height() : NewHeight;
        NewHeight = side;
        NewWidth = DetailsWidth(side);
        NewTop = Rect.Top + ((h - side) >> 1);
        NewLeft = Rect.Left + w - NewWidth;
    } else if (AControl == FSpinner || AControl == FList) {
        NewHeight = ValueHeight(NewHeight, AControl->Font()->ToQFont(), h);
        NewTop = Rect.Top + ((h - NewHeight) >> 1);
        NewLeft = Rect.Left + valueLeft;
        NewWidth = w - valueLeft - (DetailsShown() ? DetailsWidth(NewHeight) : 0);
    }
}

int TKontrolkaNastaw::ValueHeight(int Now, const QFont& Font, int Room)
{
    // As high as it stands, or as its font's line needs in a larger font,
    // within the editor; a pixel short is no cut, the line has room above
    // its glyphs.
    const int line = QFontMetrics(Font).height() + ValueFrame;
    return line > Now + 1 ? std::max(Now, std::min(line, Room)) : Now;
}

int TKontrolkaNastaw::DetailsWidth(int Side) const
{
    // Square, or as wide as its dots need within the button's edges where a
    // large font needs more.
    constexpr int Edges = 8;
    return std::max(Side, TTextWidths::Of(FDetailsButton->Font()->ToQFont(), FDetailsButton->Caption()) + Edges);
}

bool TKontrolkaNastaw::eventFilter(QObject*, QEvent* Event)
{
    if (Event->type() == QEvent::ShowToParent || Event->type() == QEvent::HideToParent)
        Realign();
    return false;
}

} // namespace Vcl::Morvctrls
