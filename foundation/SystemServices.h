#pragma once
#include "platform/rcdata/RcData.h"

#include <QString>

class TPicture;
class TPngImage;

// Folders, the machine identifier and pictures embedded in the program.
// Nothing here raises: a failure gives false or an empty text.
namespace SystemServices {

// The user's documents ("personal") folder.
constexpr int CSIDL_PERSONAL = 0x0005;

// The folder's path, empty for a folder this system does not have. The
// folder is not created.
QString GetSpecialFolderPath(int Csidl);
QString GetDocumentsFolder();

// The machine identifier as a GUID text (8-4-4-4-12 lower-case hexadecimal
// digits); empty when it cannot be read or is not 32 hexadecimal digits.
QString ReadMachineGuid();
QString ReadMachineGuidFrom(const QString& MachineIdFile);

// The image loads from the embedded item; false when the image or the item
// is missing, empty or not a PNG picture.
bool LoadPngResource(TPngImage* Image, const RcData::TResourceName& Name, int Type = RcData::RT_RCDATA);
// On success the picture takes a copy; otherwise it keeps what it held.
bool LoadPngPicture(TPicture* Picture, const RcData::TResourceName& Name, int Type = RcData::RT_RCDATA);
bool LoadJpegPicture(TPicture* Picture, const RcData::TResourceName& Name, int Type = RcData::RT_RCDATA);

} // namespace SystemServices
