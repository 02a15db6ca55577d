/*
 * Keeps images at one size, reads file entries on first use and tells holders of changes. SetSize,
 * Add, AddFile, Clear and Assign end in Change, which calls the registered links and then
 * OnChange. Drawing and overlays get their pictures through Image, which turns a file entry into a
 * fitted picture once. List and links point at each other, so the destructor of either unhooks the
 * other.
 */
#include "platform/vcl/TCustomImageList.h"

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TChangeLink.h"

#include <QFile>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

// The image in greys of its own lightness, alpha kept.
QImage Greyed(const QImage& Image)
{
    // One 32-bit format lets the rows be read as QRgb whatever the input was.
    QImage grey = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // qGray weighs the channels as (11r + 16g + 5b) / 32, so pure red gives 87.
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return grey;
}

} // namespace

TChangeLink::~TChangeLink()
{
    if (FSender)
        FSender->UnRegisterChanges(this);
}

void TChangeLink::Change()
{
    if (OnChange)
        OnChange(FSender);
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner)
{
}

TCustomImageList::~TCustomImageList()
{
    // A link may outlive the list; with a null sender its destructor does not call back here.
    for (TChangeLink* link : FLinks)
        link->SetSender(nullptr);
}

void TCustomImageList::SetSize(int AWidth, int AHeight)
{
    if (AWidth == FWidth && AHeight == FHeight)
        return;
    FWidth = AWidth;
    FHeight = AHeight;
    FImages.clear();
    Change();
}

QImage TCustomImageList::Fitted(const QImage& Image) const
{
    QImage image = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Proportions are not kept: a 32 x 16 picture in a 16 x 16 list is halved in width only.
    if (image.size() != QSize(FWidth, FHeight))
        image = image.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

int TCustomImageList::Add(const QImage& Image)
{
    FImages.append({ Fitted(Image), QString() });
    Change();
    return Count() - 1;
}

int TCustomImageList::AddFile(const QString& Path)
{
    if (!QFile::exists(Path))
        return -1;
    FImages.append({ QImage(), Path });
    Change();
    return Count() - 1;
}

void TCustomImageList::Clear()
{
    if (FImages.isEmpty())
        return;
    FImages.clear();
    Change();
}

QImage TCustomImageList::Image(int Index) const
{
    if (Index < 0 || Index >= Count())
        return QImage();
    TEntry& entry = FImages[Index];
    if (!entry.File.isEmpty())
        entry.Image = Fitted(QImage(std::exchange(entry.File, QString())));
    return entry.Image;
}

void TCustomImageList::Assign(const TCustomImageList& Source)
{
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
    // Files not yet read come along as paths, and each list then reads its own.
    FImages = Source.FImages;
    // Index -1 makes Image return a null image, which OverlaidImage takes as no overlay.
    FOverlays.fill(-1);
    Change();
}

bool TCustomImageList::Overlay(int ImageIndex, int OverlayIndex)
{
    if (ImageIndex < 0 || ImageIndex >= Count() || OverlayIndex < 0
        || OverlayIndex >= static_cast<int>(FOverlays.size()))
        return false;
    FOverlays[static_cast<std::size_t>(OverlayIndex)] = ImageIndex;
    return true;
}

QImage TCustomImageList::OverlaidImage(int Index, int OverlayIndex) const
{
    QImage image = Image(Index);
    if (image.isNull() || OverlayIndex < 0 || OverlayIndex >= static_cast<int>(FOverlays.size()))
        return image;
    const QImage overlay = Image(FOverlays[static_cast<std::size_t>(OverlayIndex)]);
    if (overlay.isNull())
        return image;
    // Painting detaches this copy from the shared pixels, so the stored image keeps no overlay.
    QPainter painter(&image);
    painter.drawImage(0, 0, overlay);
    return image;
}

void TCustomImageList::RegisterChanges(TChangeLink* Link)
{
    Link->SetSender(this);
    if (std::find(FLinks.begin(), FLinks.end(), Link) == FLinks.end())
        FLinks.push_back(Link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Link)
{
    std::erase(FLinks, Link);
    // A link that has since registered with another list keeps that sender.
    if (Link->Sender() == this)
        Link->SetSender(nullptr);
}

void TCustomImageList::Change()
{
    // Walks a copy, because a handler may register or unregister links and so change FLinks.
    for (TChangeLink* link : std::vector<TChangeLink*>(FLinks))
        link->Change();
    if (OnChange)
        OnChange(this);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled)
{
    // The style is for overriders of DoDraw; the one below ignores it.
    const unsigned style = FDrawingStyle == dsTransparent ? ILD_TRANSPARENT : ILD_NORMAL;
    DoDraw(Index, Canvas, X, Y, style, Enabled);
}

void TCustomImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, unsigned, bool Enabled)
{
    const QImage image = Image(Index);
    if (image.isNull())
        return;
    Canvas->StretchDraw({ X, Y, X + image.width(), Y + image.height() }, Enabled ? image : Greyed(image), image.rect());
}
