#include "platform/registry/EnvironmentStrings.h"

#include <QtGlobal>

namespace EnvironmentStrings {

QString Expand(const QString& text)
{
    QString result;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'%', pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
        if (close < 0)
            break;
        const QString name = text.mid(open + 1, close - open - 1);
        result += text.mid(pos, open - pos);
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            result += qEnvironmentVariable(name.toLocal8Bit().constData());
            pos = close + 1;
        } else {
            // Not a variable: keep the first % and look again from the second.
            result += u'%' + name;
            pos = close;
        }
    }
    return result + text.mid(pos);
}

} // namespace EnvironmentStrings
