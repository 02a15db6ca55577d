/*
 * Ties a push button's image list, dialog roles and painting to the click and state logic of its
 * base class. Changes in the list, the margins or the image IDs end in ImageListChange, which
 * repaints. Being active depends on the form's focused control, so SetDefault and showing the
 * button repeat that test through UpdateDefault. Paint draws the face, then the image, which takes
 * its extent off the caption's area, then the caption and last the focus rectangle.
 */
#include "controls/TMyCustomButton.h"

#include "controls/TMyImageList.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TChangeLink.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/VirtualKeys.h"

namespace Vcl::Morvctrls {

namespace {

// The system's edge and focus-border widths at 96 dpi.
constexpr int EdgeSize = 2;
constexpr int FocusBorderSize = 1;

TForm* ParentForm(const QWidget* Control)
{
    return qobject_cast<TForm*>(Control->window());
}

} // namespace

TMyCustomButton::TMyCustomButton(TComponent* AOwner)
    : TMyButtonControl(AOwner)
    , FImageMargins(std::make_unique<TImageMargins>())
    , FImageIDs(std::make_unique<TButtonImageIDs>())
{
    TControlStyle style = ControlStyle();
    style << csDoubleClicks;
    SetControlStyle(style);
    resize(75, 25);
    FImageMargins->OnChange = TNotifyEvent(this, &TMyCustomButton::ImageListChange);
    FImageIDs->OnChange = TNotifyEvent(this, &TMyCustomButton::ImageListChange);
}

// Going through SetImages unregisters the change link while it still exists, and deletes the list
// if this button owns it.
TMyCustomButton::~TMyCustomButton()
{
    SetImages(nullptr);
}

void TMyCustomButton::SetImages(TCustomImageList* Value)
{
    if (Value == FImages)
        return;
    if (FImages) {
        FImages->RemoveFreeNotification(this);
        // The link has to leave the old list before that list may be deleted and before the link
        // itself is reset below.
        FImages->UnRegisterChanges(FImageChangeLink.get());
        if (FImages->Owner() == this)
            delete FImages;
    }
    FImages = Value;
    if (FImages) {
        FImages->FreeNotification(this);
        // SetImages(nullptr) and Notification both reset the link, so it is made anew when a list
        // arrives after either.
        if (!FImageChangeLink) {
            FImageChangeLink = std::make_unique<TChangeLink>();
            FImageChangeLink->OnChange = TNotifyEvent(this, &TMyCustomButton::ImageListChange);
        }
        FImages->RegisterChanges(FImageChangeLink.get());
    } else {
        FImageChangeLink.reset();
    }
    Invalidate();
}

void TMyCustomButton::SetImageSize(int Width, int Height)
{
    if (Width == FImageWidth && Height == FImageHeight)
        return;
    FImageWidth = Width;
    FImageHeight = Height;
    Invalidate();
}

void TMyCustomButton::SetImageAlignment(TImageAlignment Value)
{
    if (Value == FImageAlignment)
        return;
    FImageAlignment = Value;
    Invalidate();
}

void TMyCustomButton::SetDefault(bool Value)
{
    if (Value == FDefault)
        return;
    FDefault = Value;
    UpdateDefault();
}

void TMyCustomButton::UpdateDefault()
{
    // Outside a TForm there is no active control to compare with, so only the visual state is
    // computed again.
    if (TForm* form = ParentForm(this))
        UpdateActiveControl(form->ActiveControl());
    else
        UpdateState(true);
}

// Default may have been set before the button stood in its form; by now the form can be found and
// its active control asked.
void TMyCustomButton::showEvent(QShowEvent* Event)
{
    TMyButtonControl::showEvent(Event);
    UpdateDefault();
}

void TMyCustomButton::ImageListChange(TObject*)
{
    Invalidate();
}

int TMyCustomButton::GetStateImageIndex(TButtonStateID State) const
{
    return FImageIDs->GetStateImageIndex(State, FImages);
}

void TMyCustomButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TMyButtonControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) {
        // The list is going: its links are no longer its to tell.
        FImages = nullptr;
        FImageChangeLink.reset();
        Invalidate();
    }
}

void TMyCustomButton::Click()
{
    // The result is set before the inherited click, so code that runs in that click finds it on
    // the form and can still change it.
    if (TForm* form = ParentForm(this))
        form->SetModalResult(FModalResult);
    TMyButtonControl::Click();
}

// With no focused control both casts give null, so a default button counts as active then too.
bool TMyCustomButton::IsActive(const TWinControl* Focused) const
{
    if (Focused == this)
        return true;
    // A focused push button of either kind takes Enter itself.
    return FDefault && !qobject_cast<const TMyCustomButton*>(Focused) && !qobject_cast<const TButton*>(Focused);
}

bool TMyCustomButton::IsClickKey(unsigned long Key) const
{
    return Key == VK_ESCAPE || TMyButtonControl::IsClickKey(Key);
}

void TMyCustomButton::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_DIALOGKEY) {
        TMyButtonControl::Dispatch(Message);
        return;
    }
    // The base class sees the key first, and IsButtonKey turns down a message already taken, so
    // one key press does not click twice. The result is set before ButtonClick, which marks Esc as
    // taken while the click runs.
    TMyButtonControl::Dispatch(Message);
    if (FCancel && Message.WParam == VK_ESCAPE && CanClick() && IsButtonKey(Message)) {
        Message.Result = 1;
        ButtonClick(VK_ESCAPE);
    }
}

void TMyCustomButton::ScaleImageMargins(int M, int D)
{
    if (D == 0)
        return;
    // Adding half of D rounds to the nearest whole: a margin of 5 scaled by 144/96 gives (720 +
    // 48) / 96 = 8.
    const auto scale = [M, D](int Margin) { return (Margin * M + (D >> 1)) / D; };
    const TNotifyEvent notify = FImageMargins->OnChange;
    // The handler is detached while the margins are set and called once afterwards, even if
    // rounding left them as they were.
    FImageMargins->OnChange = nullptr;
    FImageMargins->SetMargins(scale(FImageMargins->Left()), scale(FImageMargins->Top()), scale(FImageMargins->Right()),
        scale(FImageMargins->Bottom()));
    FImageMargins->OnChange = notify;
    if (notify)
        notify(FImageMargins.get());
}

void TMyCustomButton::ChangeScale(int M, int D)
{
    ScaleImageMargins(M, D);
    TMyButtonControl::ChangeScale(M, D);
}

// The alignment side gets the image with its margins, and the other axis is centred. For a 16 by
// 16 image with margins of 2 in an area 100 by 30, the extent is 20 by 20; iaLeft puts the image
// at (2, 7) and moves Area.Left to 20, while iaRight puts it at (82, 7) and moves Area.Right to
// 80. When the extent is larger than the area, the negative rest is halved, so the overflow is
// split between both sides. iaCenter leaves Area whole.
void TMyCustomButton::GetImageRect(TRect& Area, TRect& Image) const
{
    const int l = FImageMargins->Left();
    const int t = FImageMargins->Top();
    const int r = FImageMargins->Right();
    const int b = FImageMargins->Bottom();
    const int fw = Image.Width() + l + r;
    const int fh = Image.Height() + t + b;
    int dx = Area.Width() - fw;
    int dy = Area.Height() - fh;
    // The corner is kept because the switch moves Area's edges before the image is placed.
    const int x0 = Area.Left;
    const int y0 = Area.Top;
    switch (FImageAlignment) {
    case iaLeft:
        dx = dx < 0 ? dx >> 1 : 0;
        dy >>= 1;
        Area.Left += fw;
        break;
    case iaRight:
        dx = dx < 0 ? dx >> 1 : dx;
        dy >>= 1;
        Area.Right -= fw;
        break;
    case iaTop:
        dx >>= 1;
        dy = dy < 0 ? dy >> 1 : 0;
        Area.Top += fh;
        break;
    case iaBottom:
        dx >>= 1;
        dy = dy < 0 ? dy >> 1 : dy;
        Area.Bottom -= fh;
        break;
    default:
        dx >>= 1;
        dy >>= 1;
        break;
    }
    const int width = Image.Width();
    const int height = Image.Height();
    Image.Left = x0 + l + dx;
    Image.Top = y0 + t + dy;
    Image.Right = Image.Left + width;
    Image.Bottom = Image.Top + height;
}

void TMyCustomButton::DrawImage(TCanvas* Canvas, const TRect& R, TCustomImageList* Images, int Index, bool Enabled)
{
    // A TMyImageList receives the whole rectangle; another list receives just its top left corner.
    if (auto* frames = dynamic_cast<TMyImageList*>(Images))
        frames->Draw(Canvas, R, Index, Enabled);
    else
        Images->Draw(Canvas, R.Left, R.Top, Index, Enabled);
}

void TMyCustomButton::DrawImage(TCanvas* Canvas, TRect& Area)
{
    if (!FImages)
        return;
    const TButtonStateID state = GetCurrentState();
    const int index = GetStateImageIndex(state);
    // An index outside the list means no image for this state, and Area keeps its full size for
    // the caption.
    if (index < 0 || index >= FImages->Count())
        return;
    TRect image{ 0, 0, FImageWidth, FImageHeight };
    GetImageRect(Area, image);
    DrawImage(Canvas, image, FImages, index, state != bsiDisabled);
}

int TMyCustomButton::EdgeX()
{
    // Rounded to the nearest pixel: 3 at 96 dpi, and (3 * 144 + 48) / 96 = 5 at 144 dpi.
    return ((EdgeSize + FocusBorderSize) * Screen().PixelsPerInch() + 48) / 96;
}

int TMyCustomButton::EdgeY()
{
    return EdgeX();
}

void TMyCustomButton::Paint()
{
    TRect r = ClientRect();
    const int ex = EdgeX();
    const int ey = EdgeY();
    DrawClient(Canvas(), r);
    r = { r.Left + ex, r.Top + ey, r.Right - ex, r.Bottom - ey };
    // DrawImage shrinks this copy, while r stays the full inner rectangle that the caption call
    // and the focus rectangle need.
    TRect a = r;
    DrawImage(Canvas(), a);
    switch (FImageAlignment) {
    case iaLeft:
        a.Left += ex;
        break;
    case iaRight:
        a.Right -= ex;
        break;
    case iaTop:
        a.Top += ey;
        break;
    case iaBottom:
        a.Bottom -= ey;
        break;
    default:
        break;
    }
    TMyCustomControl::DrawText(r, a);
    if (ShowFocusRect() && ShowsFocusCue())
        DrawFocusRect(r);
}

} // namespace Vcl::Morvctrls
