#include "controls/TMyImageList.h"

#include "platform/vcl/EIntOverflow.h"
#include "platform/vcl/LastError.h"
#include "platform/vcl/TCanvas.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <limits>

namespace Vcl::Morvctrls {

namespace {

Gdiplus::Status ReaderStatus(QImageReader::ImageReaderError Error)
{
    switch (Error) {
    case QImageReader::FileNotFoundError:
    case QImageReader::DeviceError:
        return Gdiplus::FileNotFound;
    case QImageReader::UnsupportedFormatError:
        return Gdiplus::UnknownImageFormat;
    default:
        return Gdiplus::GenericError;
    }
}

} // namespace

TMyImageList::TMyImageList(TComponent* AOwner) : TCustomImageList(AOwner)
{
}

TMyImageList::~TMyImageList()
{
    DeleteSourceImage();
}

void TMyImageList::BeginUpdate()
{
    if (FLockCount == std::numeric_limits<std::int32_t>::max())
        throw EIntOverflow(QStringLiteral("TMyImageList.BeginUpdate LockCount overflowed"));
    if (++FLockCount == 1)
        FChangedWhileLocked = false;
}

void TMyImageList::EndUpdate()
{
    if (FLockCount == 0)
        throw EIntOverflow(QStringLiteral("TMyImageList.EndUpdate LockCount overflowed"));
    if (--FLockCount == 0 && FChangedWhileLocked) {
        FChangedWhileLocked = false;
        Change();
    }
}

void TMyImageList::Change()
{
    if (FLockCount > 0)
        FChangedWhileLocked = true;
    else
        TCustomImageList::Change();
}

void TMyImageList::SetSize(int AWidth, int AHeight)
{
    BeginUpdate();
    try {
        TCustomImageList::SetSize(AWidth, AHeight);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

bool TMyImageList::LoadFromFile(const QString& FileName, unsigned Count)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        DeleteSourceImage();
        SetLastError(GDIPlusStatusToResult(Gdiplus::FileNotFound));
        return false;
    }
    return LoadFrom(file, Gdiplus::FileNotFound, Count);
}

bool TMyImageList::LoadFromResource(const RcData::TResourceName& Name, int Type, unsigned Count)
{
    const std::optional<QByteArray> data = RcData::Load(Name, Type);
    if (!data) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    QByteArray bytes = *data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadFrom(buffer, Gdiplus::GenericError, Count);
}

bool TMyImageList::LoadFrom(QIODevice& Device, Gdiplus::Status NotFound, unsigned Count)
{
    DeleteSourceImage();
    QImageReader reader(&Device);
    QImage picture;
    Gdiplus::Status status = Gdiplus::Ok;
    if (!reader.read(&picture))
        status = reader.error() == QImageReader::FileNotFoundError ? NotFound : ReaderStatus(reader.error());
    else if (picture.isNull())
        status = Gdiplus::OutOfMemory;
    if (status != Gdiplus::Ok) {
        SetLastError(GDIPlusStatusToResult(status));
        return false;
    }
    FSource = std::make_unique<QImage>(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    UpdateList(Count);
    return true;
}

void TMyImageList::DeleteSourceImage()
{
    FSource.reset();
}

void TMyImageList::UpdateList(unsigned Count)
{
    if (!FSource || Width() < 1 || Height() < 1)
        return;
    const int w = FSource->width();
    const int h = FSource->height();
    if (Count == 0 || Count > static_cast<unsigned>(h))
        Count = 1;
    const int frameHeight = h / static_cast<int>(Count);
    QImage work(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
    FFrameCount = 0;
    BeginUpdate();
    try {
        Clear();
        for (unsigned i = 0; i < Count; ++i) {
            work.fill(Qt::transparent);
            QPainter painter(&work);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawImage(QRect(0, 0, Width(), Height()), *FSource,
                QRect(0, static_cast<int>(i) * frameHeight, w, frameHeight));
            painter.end();
            Add(work);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    FFrameWidth = static_cast<unsigned>(w);
    FFrameHeight = static_cast<unsigned>(frameHeight);
    FFrameCount = Count;
    // The holders hear of the new frames once, when the last lock goes.
    EndUpdate();
}

void TMyImageList::Draw(TCanvas* Canvas, const TRect& R, int Index, TDrawingStyle Style, TImageType Type, bool Enabled)
{
    DoDraw(Index, Canvas, Gdiplus::Rect{ R.Left, R.Top, R.Width(), R.Height() }, NativeDrawingStyle(Style, Type),
        Enabled);
}

void TMyImageList::Draw(TCanvas* Canvas, const TRect& R, int Index, bool Enabled)
{
    Draw(Canvas, R, Index, DrawingStyle(), ImageType(), Enabled);
}

void TMyImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, unsigned Style, bool Enabled)
{
    DoDraw(Index, Canvas, Gdiplus::Rect{ X, Y, Width(), Height() }, Style, Enabled);
}

void TMyImageList::DoDraw(int Index, TCanvas* Canvas, const Gdiplus::Rect& R, unsigned Style, bool Enabled)
{
    if (FTransparent && FSource && Index >= 0 && static_cast<unsigned>(Index) < FFrameCount) {
        Canvas->StretchDraw({ R.X, R.Y, R.X + R.Width, R.Y + R.Height }, *FSource,
            QRect(0, Index * static_cast<int>(FFrameHeight), static_cast<int>(FFrameWidth),
                static_cast<int>(FFrameHeight)));
        return;
    }
    TCustomImageList::DoDraw(Index, Canvas, R.X + ((R.Width - Width()) >> 1), R.Y + ((R.Height - Height()) >> 1), Style,
        Enabled);
}

unsigned TMyImageList::NativeDrawingStyle(TDrawingStyle Style, TImageType Type)
{
    unsigned flags = ILD_PRESERVEALPHA | (Type == itMask ? ILD_MASK : 0);
    switch (Style) {
    case dsFocus:
        return flags | ILD_FOCUS;
    case dsSelected:
        return flags | ILD_SELECTED;
    case dsTransparent:
        return flags | ILD_TRANSPARENT;
    default:
        return flags;
    }
}

std::uint32_t TMyImageList::GDIPlusStatusToResult(Gdiplus::Status Status)
{
    switch (Status) {
    case Gdiplus::Ok:
        return 0;
    case Gdiplus::GenericError:
        return 0x80548212;
    case Gdiplus::InvalidParameter:
        return 87;
    case Gdiplus::OutOfMemory:
        return 14;
    case Gdiplus::ObjectBusy:
        return 0x80030100;
    case Gdiplus::InsufficientBuffer:
        return 122;
    case Gdiplus::NotImplemented:
        return 0x800300FE;
    case Gdiplus::Win32Error:
        return GetLastError();
    case Gdiplus::WrongState:
        return 776;
    case Gdiplus::Aborted:
        return 995;
    case Gdiplus::FileNotFound:
        return 2;
    case Gdiplus::ValueOverflow:
        return 534;
    case Gdiplus::AccessDenied:
        return 5;
    case Gdiplus::UnknownImageFormat:
        return 618;
    case Gdiplus::FontFamilyNotFound:
        return 1605;
    case Gdiplus::FontStyleNotFound:
        return 13;
    case Gdiplus::NotTrueTypeFont:
        return 6;
    case Gdiplus::UnsupportedGdiplusVersion:
    case Gdiplus::PropertyNotSupported:
        return 50;
    case Gdiplus::GdiplusNotInitialized:
        return 4054;
    case Gdiplus::PropertyNotFound:
        return 1608;
    }
    return 0x80004005;
}

} // namespace Vcl::Morvctrls
