#pragma once
#include "platform/rcdata/RcData.h"
#include "platform/vcl/GdiplusStatus.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TRect.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

class QIODevice;

namespace Vcl::Morvctrls {

// An image list whose images are the frames of one picture stacked top to
// bottom, each scaled to the list's size. It keeps the picture, so that an
// image can also be drawn straight from it at any size.
class TMyImageList : public TCustomImageList {
public:
    explicit TMyImageList(TComponent* AOwner);
    ~TMyImageList() override;

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    unsigned FrameCount() const { return FFrameCount; }

    void BeginUpdate();
    void EndUpdate();
    void SetSize(int AWidth, int AHeight);

    // Load the picture and cut Count frames from it. False, with the
    // thread's last error set, when there is no picture to be had; the list
    // then stays as it was.
    bool LoadFromFile(const QString& FileName, unsigned Count);
    bool LoadFromResource(const RcData::TResourceName& Name, int Type, unsigned Count);
    void DeleteSourceImage();
    void UpdateList(unsigned Count);

    void Draw(TCanvas* Canvas, const TRect& R, int Index, TDrawingStyle Style, TImageType Type, bool Enabled);
    void Draw(TCanvas* Canvas, const TRect& R, int Index, bool Enabled);
    virtual void DoDraw(int Index, TCanvas* Canvas, const Gdiplus::Rect& R, unsigned Style, bool Enabled);

    static unsigned NativeDrawingStyle(TDrawingStyle Style, TImageType Type);
    static std::uint32_t GDIPlusStatusToResult(Gdiplus::Status Status);

protected:
    void Change() override;
    void DoDraw(int Index, TCanvas* Canvas, int X, int Y, unsigned Style, bool Enabled) override;

private:
    bool LoadFrom(QIODevice& Device, Gdiplus::Status NotFound, unsigned Count);

    std::unique_ptr<QImage> FSource;
    std::int32_t FLockCount = 0;
    unsigned FFrameCount = 0;
    unsigned FFrameWidth = 0;
    unsigned FFrameHeight = 0;
    bool FChangedWhileLocked = false;
    bool FTransparent = true;
};

} // namespace Vcl::Morvctrls
