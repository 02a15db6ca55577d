#include "platform/rcdata/RcData.h"

#include <QFile>

namespace RcData {

std::optional<QByteArray> Load(const TResourceName& Name, int Type)
{
    // A name with a slash would reach outside the data folder.
    if (Type != RT_RCDATA || Name.Text.isEmpty() || Name.Text.contains(u'/'))
        return std::nullopt;
    QFile file(QStringLiteral(":/rcdata/") + Name.Text);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace RcData
