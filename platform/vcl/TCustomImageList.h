#pragma once
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TNotifyEvent.h"

#include <QImage>
#include <QList>
#include <QString>
#include <array>
#include <vector>

class TCanvas;
class TChangeLink;

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };

// Image-list drawing flags.
constexpr unsigned ILD_NORMAL = 0x0000;
constexpr unsigned ILD_TRANSPARENT = 0x0001;
constexpr unsigned ILD_FOCUS = 0x0002;
constexpr unsigned ILD_SELECTED = 0x0004;
constexpr unsigned ILD_MASK = 0x0010;
constexpr unsigned ILD_PRESERVEALPHA = 0x1000;

// Images of one size with per-pixel alpha. Holders register change links to
// hear of every change.
class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size drops every image.
    void SetSize(int AWidth, int AHeight);
    int Count() const { return static_cast<int>(FImages.size()); }
    // Adds a copy of the image, scaled to the list's size if it differs.
    int Add(const QImage& Image);
    // Adds the picture of a file, read and scaled when it is first asked
    // for, so that a list kept in many sizes holds only the pictures shown;
    // -1, and nothing added, when there is no such file.
    int AddFile(const QString& Path);
    void Clear();
    QImage Image(int Index) const;
    // Takes the other list's size and images; overlays are not copied.
    void Assign(const TCustomImageList& Source);
    // Registers image ImageIndex as overlay OverlayIndex (0..3); false when
    // either is out of range.
    bool Overlay(int ImageIndex, int OverlayIndex);
    // Image Index with overlay OverlayIndex drawn over it; the plain image
    // when the overlay is not registered.
    QImage OverlaidImage(int Index, int OverlayIndex) const;

    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle Value) { FDrawingStyle = Value; }
    TImageType ImageType() const { return FImageType; }
    void SetImageType(TImageType Value) { FImageType = Value; }

    void RegisterChanges(TChangeLink* Link);
    void UnRegisterChanges(TChangeLink* Link);

    // Draws image Index with its top-left corner at (X, Y); greyed when not
    // enabled. An index out of range draws nothing.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    virtual void DoDraw(int Index, TCanvas* Canvas, int X, int Y, unsigned Style, bool Enabled);

private:
    // An image, or the file it is read from until it is first asked for.
    struct TEntry {
        QImage Image;
        QString File;
    };
    QImage Fitted(const QImage& Image) const;

    mutable QList<TEntry> FImages;
    std::array<int, 4> FOverlays{ -1, -1, -1, -1 };
    std::vector<TChangeLink*> FLinks;
    int FWidth = 16;
    int FHeight = 16;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
};
