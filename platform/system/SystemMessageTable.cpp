/*
 * Finds the English text of an error code by searching a fixed table from the top, and adds the
 * line end as it builds the string.
 */
#include "platform/system/SystemMessageTable.h"

#include <iterator>

namespace SystemMessageTable {

namespace {

struct Entry {
    std::uint32_t code;
    const char* text;
};

// The texts stand without a line end, because Text adds it, and must stay within Latin-1, as which
// they are decoded. The search needs no order, but of two entries with one code only the first
// would be found.
constexpr Entry Messages[] = {
    { 0, "The operation completed successfully." },
    { 2, "The system cannot find the file specified." },
    { 5, "Access is denied." },
    { 6, "The handle is invalid." },
    { 8, "Not enough memory resources are available to process this command." },
    { 21, "The device is not ready." },
    { 87, "The parameter is incorrect." },
    { 110, "The system cannot open the device or file specified." },
    { 121, "The semaphore timeout period has expired." },
    { 222, "The file type being saved or retrieved has been blocked." },
    { 234, "More data is available." },
    { 995, "The I/O operation has been aborted because of either a thread exit or an application request." },
    { 996, "Overlapped I/O event is not in a signaled state." },
    { 997, "Overlapped I/O operation is in progress." },
    { 1167, "The device is not connected." },
    { 1460, "This operation returned because the timeout period expired." },
    { 1627, "Function failed during execution." },
};

} // namespace

QString Text(std::uint32_t Code)
{
    for (const Entry& e : Messages)
        if (e.code == Code)
            return QString::fromLatin1(e.text) + QStringLiteral("\r\n");
    // Code 0 has a text of its own, so null means an unlisted code, not success.
    return {};
}

} // namespace SystemMessageTable
