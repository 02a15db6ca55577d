/*
 * Gives the program its documents folder, a machine identifier in GUID form and images from
 * embedded resources. Failures come back as an empty string or false. The image loaders share one
 * path that fetches the bytes, decodes them and checks the result.
 */
#include "foundation/SystemServices.h"

#include "platform/vcl/Exception.h"
#include "platform/vcl/TJPEGImage.h"
#include "platform/vcl/TPicture.h"
#include "platform/vcl/TPngImage.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace SystemServices {

namespace {

// Loads the embedded item into the graphic; false on any failure.
bool LoadGraphic(TGraphic& Graphic, const RcData::TResourceName& Name, int Type)
{
    std::optional<QByteArray> data = RcData::Load(Name, Type);
    if (!data || data->isEmpty())
        return false;
    try {
        // Decoding reports bad data by raising an Exception; it is caught here so that callers
        // have just the bool to test.
        Graphic.LoadFromStream(*data);
    } catch (const Exception&) {
        return false;
    }
    return !Graphic.Empty();
}

// Decodes into a temporary of the given format and assigns it only on success, so a failed load
// leaves the picture unchanged.
template <class TImage>
bool LoadPicture(TPicture* Picture, const RcData::TResourceName& Name, int Type)
{
    TImage image;
    if (!Picture || !LoadGraphic(image, Name, Type))
        return false;
    Picture->Assign(image);
    return true;
}

} // namespace

QString GetSpecialFolderPath(int Csidl)
{
    // The flag bits above the folder number (create, don't verify) change nothing here.
    switch (Csidl & 0xFF) {
    case CSIDL_PERSONAL:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    default:
        return QString();
    }
}

QString GetDocumentsFolder()
{
    return GetSpecialFolderPath(CSIDL_PERSONAL);
}

QString ReadMachineGuid()
{
    return ReadMachineGuidFrom(QStringLiteral("/etc/machine-id"));
}

QString ReadMachineGuidFrom(const QString& MachineIdFile)
{
    QFile file(MachineIdFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Trimming removes the line end, which the 32-digit pattern below would not allow for.
    QString id = QString::fromLatin1(file.read(64)).trimmed().toLower();
    static const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
    if (!hex32.match(id).hasMatch())
        return QString();
    // Only regroups the digits, without hashing: 0123456789abcdef0123456789abcdef becomes
    // 01234567-89ab-cdef-0123-456789abcdef.
    return QStringLiteral("%1-%2-%3-%4-%5")
        .arg(id.mid(0, 8), id.mid(8, 4), id.mid(12, 4), id.mid(16, 4), id.mid(20, 12));
}

bool LoadPngResource(TPngImage* Image, const RcData::TResourceName& Name, int Type)
{
    // Decodes straight into the caller's image, with no temporary in between as the picture
    // loaders have.
    return Image && LoadGraphic(*Image, Name, Type);
}

bool LoadPngPicture(TPicture* Picture, const RcData::TResourceName& Name, int Type)
{
    return LoadPicture<TPngImage>(Picture, Name, Type);
}

bool LoadJpegPicture(TPicture* Picture, const RcData::TResourceName& Name, int Type)
{
    return LoadPicture<TJPEGImage>(Picture, Name, Type);
}

} // namespace SystemServices
