/*
 * Draws the connected switch panel's live picture and turns clicks on it into a fuel switch or a
 * call for the settings. Show picks one of three picture controls by the panel's record; Update
 * reads level and lamp from the model and passes them to Paint, which redraws through Draw when
 * its key has changed. DrawPreview uses Draw for another control without touching that key. For
 * the classic pictures the mouse position is tested against the record's button rectangle, while
 * the RGB picture remembers in its cursor whether the pointer is on the button.
 */
#include "mainwindow/TSwitchPanelStatus.h"

#include "controller/TSterownik.h"
#include "pages/FormParts.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TPngImage.h"

#include <QPainter>

#include <algorithm>

using FormParts::Make;

namespace {

// Where the classic pictures begin among the pictures 5000 to 5015, and
// where each kind's fuel lamp goes.
constexpr int WideLamp = 0, WideLevels = 2, RoundLamp = 8, RoundLevels = 10;
constexpr int WideLampX = 14, WideLampY = 48, RoundLampX = 5, RoundLampY = 7;
constexpr int PictureHeight = 100;
constexpr std::uint16_t NoSubKind = 0xFFFF;
constexpr int RgbVariantInSecondPicture = 5;

// Indexes into the record's Numbers: the picture's size, then the button's rectangle within it.
enum TRecordNumber { PictureWidth, PictureHeightAt, ButtonLeft, ButtonTop, ButtonWidth, ButtonHeight };

int PictureNumber(const TSwitchPanelRecord& Record)
{
    // The sub-kind is added to the kind unless it is 0xFFFF: kind 1 with 0xFFFF gives 1, the round
    // picture, and kind 1 with sub-kind 1 gives 2, the RGB one.
    return Record.Kind + (Record.Words[0] == NoSubKind ? 0 : Record.Words[0]);
}

// The kind that picks the picture control: the RGB panel's variant 5 is
// drawn in the second classic panel's place.
int PictureIndex(const TSwitchPanelRecord& Record)
{
    const int n = PictureNumber(Record);
    return n == 2 && Record.Words[1] == RgbVariantInSecondPicture ? 1 : n;
}

int FloorHalf(int Value)
{
    // Rounds down where plain division would round toward zero: -3 gives -2, not -1. The
    // difference is negative whenever the control is larger than its picture.
    return Value >= 0 ? Value / 2 : -((1 - Value) / 2);
}

} // namespace

TSwitchPanelStatus::TSwitchPanelStatus(TComponent* Owner, TWinControl* Parent, TSterownik& Model,
    const TPictureSet& Classic, const TPictureSet& Layers, TActions Actions)
    : FModel(Model)
    , FRgb(Layers)
    , FActions(std::move(Actions))
    , FClassic(Classic)
{
    pnlCentralkaStanPolaczenia = Make<TPanel>(Owner, Parent, "pnlCentralkaStanPolaczenia");
    pnlCentralkaStanPolaczenia->SetBevelOuter(bvNone);
    pnlCentralkaStanPolaczenia->SetShowCaption(false);
    pnlCentralkaStanPolaczenia->SetBounds(0, 0, 200, PictureHeight);
    pnlCentralkaStanPolaczenia->SetAlign(alBottom);
    pnlCentralkaStanPolaczenia->SetVisible(false);
    TImage** pictures[] = { &imgCentralka1, &imgCentralka2, &imgCentralka3 };
    const char* names[] = { "imgCentralka1", "imgCentralka2", "imgCentralka3" };
    for (int i = 0; i < 3; ++i) {
        TImage* picture = *pictures[i] = Make<TImage>(Owner, pnlCentralkaStanPolaczenia, names[i]);
        picture->SetAlign(alClient);
        picture->SetCenter(true);
        picture->SetVisible(false);
        // The pointer over the button shows the hand.
        picture->setMouseTracking(true);
    }
    for (TImage* picture : { imgCentralka1, imgCentralka2 }) {
        picture->OnMouseMove = TMouseMoveEvent(this, &TSwitchPanelStatus::ClassicMouseMove);
        picture->OnMouseUp = TMouseEvent(this, &TSwitchPanelStatus::ClassicMouseUp);
    }
    imgCentralka3->OnMouseMove = TMouseMoveEvent(this, &TSwitchPanelStatus::RgbMouseMove);
    imgCentralka3->OnMouseLeave = TNotifyEvent(this, &TSwitchPanelStatus::RgbMouseLeave);
    imgCentralka3->OnClick = TNotifyEvent(this, &TSwitchPanelStatus::RgbClick);
}

TSwitchPanelStatus::~TSwitchPanelStatus() = default;

void TSwitchPanelStatus::Show(bool Visible, bool Pick)
{
    // The RGB picture dark until the first live frame; composed when the
    // status first shows, not at start.
    if (Visible && !FDarkShown) {
        FDarkShown = true;
        const QImage dark = FRgb.Render(nullptr, nullptr, 0, 0);
        if (!dark.isNull()) {
            imgCentralka3->Picture().Assign(TPngImage(dark));
            imgCentralka3->PictureChanged();
        }
    }
    pnlCentralkaStanPolaczenia->SetVisible(Visible);
    if (Visible && Pick) {
        const TSwitchPanelRecord& record = FModel.GetSwitchPanelRecord();
        const int index = PictureIndex(record);
        TImage* pictures[] = { imgCentralka1, imgCentralka2, imgCentralka3 };
        // An index outside 0 to 2 leaves the visible picture as it was; Paint draws nothing for
        // such a kind either.
        if (index >= 0 && index < 3)
            for (int i = 0; i < 3; ++i)
                pictures[i]->SetVisible(i == index);
        Update();
    }
    // Told on each call, even when nothing is picked, because Height changes with visibility.
    if (FActions.LayoutChanged)
        FActions.LayoutChanged();
}

int TSwitchPanelStatus::Height() const
{
    // Zero while hidden, so the layout can give the space away.
    return pnlCentralkaStanPolaczenia->Visible() ? pnlCentralkaStanPolaczenia->Height() : 0;
}

void TSwitchPanelStatus::Update()
{
    // A display level of 0 counts as not set, and the button state takes its place.
    const int level = FModel.SwitchDisplayLevel != 0 ? FModel.SwitchDisplayLevel : FModel.SwitchButtonState;
    Paint(FModel.GetSwitchPanelRecord(), FModel.SwitchLamp, level);
}

void TSwitchPanelStatus::Paint(const TSwitchPanelRecord& Record, int State, int Level)
{
    const int n = PictureNumber(Record);
    if (n < 0 || n > 2)
        return;
    TImage* pictures[] = { imgCentralka1, imgCentralka2, imgCentralka3 };
    TImage* picture = pictures[PictureIndex(Record)];
    Level = std::clamp(Level, 0, 5);
    State = std::clamp(State, 0, 1);
    // Two bits for the kind, one for the lamp and the rest for the level, so no two pictures share
    // a key: level 3 with lamp 1 on the RGB panel gives 24 + 4 + 2 = 30. The clamps above keep
    // each part in its bits.
    const int key = Level * 8 + State * 4 + (n & 3);
    if (key == FKey)
        return;
    FKey = key;
    Draw(picture, Record, Level, State);
}

// Expects Level from 0 to 5 and State 0 or 1, as both are added to picture indexes. For the round
// kind, level 4 with lamp 1 takes picture 14 and lays lamp picture 9 on it at 5, 7.
void TSwitchPanelStatus::Draw(TImage* Picture, const TSwitchPanelRecord& Record, int Level, int State)
{
    const int n = PictureNumber(Record);
    QImage image;
    if (n == 0 || n == 1) {
        const int levels = n == 0 ? WideLevels : RoundLevels;
        const int lamp = (n == 0 ? WideLamp : RoundLamp) + State;
        const TSwitchPanelLayers& classic = FClassic.Pictures();
        // The lamp pictures of a kind come before its level pictures, so this one test covers both
        // indexes.
        if (static_cast<std::size_t>(levels + Level) >= classic.size())
            return;
        // The lamp is painted on a separate image, so the shared level picture stays as it was.
        image = classic[levels + Level]->Image().convertToFormat(QImage::Format_ARGB32);
        QPainter painter(&image);
        painter.drawImage(n == 0 ? WideLampX : RoundLampX, n == 0 ? WideLampY : RoundLampY, classic[lamp]->Image());
    } else if (n == 2) {
        // Kind 1 with sub-kind 1 is drawn with the panel's settings; kind 2 with 0xFFFF is drawn
        // without a block.
        const bool withBlock = Record.Words[0] == 1;
        image = FRgb.Render(nullptr, withBlock ? FModel.SwitchPanel().Settings.data() : nullptr, Level, State);
    }
    if (image.isNull())
        return;
    Picture->Picture().Assign(TPngImage(image));
    Picture->PictureChanged();
}

bool TSwitchPanelStatus::DrawPreview(TImage* Picture, int Level, int State)
{
    const TSwitchPanelRecord& record = FModel.GetSwitchPanelRecord();
    // The RGB panel's variant 5 has index 1, so it is handled here although Draw renders it as an
    // RGB picture.
    if (PictureIndex(record) >= 2)
        return false;
    // Gives the preview a picture to keep if Draw has no image to put there.
    if (const TGraphic* shown = imgCentralka2->Picture().Graphic())
        Picture->Picture().Assign(*shown);
    Draw(Picture, record, std::clamp(Level, 0, 5), State);
    return true;
}

bool TSwitchPanelStatus::OnClassicButton(int X, int Y) const
{
    const TSwitchPanelRecord& record = FModel.GetSwitchPanelRecord();
    const TImage* picture = imgCentralka1->Visible() ? imgCentralka1 : imgCentralka2;
    // The picture is centred in its control, so half the difference in size turns control
    // coordinates into picture coordinates. With a picture 120 wide in a control 200 wide, X 100
    // becomes 60.
    const int px = X + FloorHalf(record.Numbers[PictureWidth] - picture->Width());
    const int py = Y + FloorHalf(record.Numbers[PictureHeightAt] - picture->Height());
    const int left = record.Numbers[ButtonLeft], top = record.Numbers[ButtonTop];
    return left <= px && px <= left + record.Numbers[ButtonWidth] && top <= py
        && py <= top + record.Numbers[ButtonHeight];
}

void TSwitchPanelStatus::SetCursor(TWinControl* Control, TCursor Cursor, TCursor& Current)
{
    // Mouse moves come often, so the control is touched only on a change. Current also tells
    // RgbClick where the pointer is.
    if (Cursor == Current)
        return;
    Current = Cursor;
    Control->setCursor(CursorShape(Cursor));
}

void TSwitchPanelStatus::ClassicMouseMove(TObject*, TShiftState, int X, int Y)
{
    SetCursor(pnlCentralkaStanPolaczenia, OnClassicButton(X, Y) ? crHandPoint : crArrow, FPanelCursor);
}

void TSwitchPanelStatus::ClassicMouseUp(TObject* Sender, TMouseButton, TShiftState, int X, int Y)
{
    // The button is tested first and ends the handler even without a SwitchFuel action, so a click
    // there does not open the settings.
    if (OnClassicButton(X, Y)) {
        if (FActions.SwitchFuel)
            FActions.SwitchFuel();
        return;
    }
    const TSwitchPanelRecord& record = FModel.GetSwitchPanelRecord();
    const auto* picture = static_cast<TImage*>(Sender);
    const int px = X + FloorHalf(record.Numbers[PictureWidth] - picture->Width());
    const int py = Y + FloorHalf(record.Numbers[PictureHeightAt] - picture->Height());
    if (px > 0 && px <= record.Numbers[PictureWidth] && py <= record.Numbers[PictureHeightAt] && FActions.OpenSettings)
        FActions.OpenSettings();
}

void TSwitchPanelStatus::RgbMouseMove(TObject*, TShiftState, int X, int Y)
{
    const TGraphic* graphic = imgCentralka3->Picture().Graphic();
    TCursor cursor = crDefault;
    // With no picture there is no button, and the cursor stays at its default.
    if (graphic && !graphic->Empty()) {
        const int w = graphic->Width(), h = graphic->Height();
        const int cx = (imgCentralka3->Width() + ((w * 1025 + 512) >> 10) - w + 1) >> 1;
        const int cy = (imgCentralka3->Height() + ((h * 1029 + 512) >> 10) - h + 1) >> 1;
        // The button is a circle with a radius of about 0.234 of the picture's height. A 100 by
        // 100 picture in a 200 by 100 control has its centre at 100, 50 and radius 23, so X 123 on
        // the middle line is still inside and 124 is not.
        const int r = (h * 480 + 1024) >> 11;
        if ((X - cx) * (X - cx) + (Y - cy) * (Y - cy) <= r * r)
            cursor = crHandPoint;
    }
    SetCursor(imgCentralka3, cursor, FRgbCursor);
}

void TSwitchPanelStatus::RgbMouseLeave(TObject*)
{
    // Clears the remembered hand as well, so the button does not count as pointed at once the
    // pointer has left.
    SetCursor(imgCentralka3, crDefault, FRgbCursor);
}

void TSwitchPanelStatus::RgbClick(TObject*)
{
    // A click event carries no position, so the cursor from the last mouse move decides: the hand
    // switches the fuel, anything else opens the settings.
    const std::function<void()>& action = FRgbCursor == crHandPoint ? FActions.SwitchFuel : FActions.OpenSettings;
    if (action)
        action();
}
