/*
 * Expands %NAME% references in one pass from left to right; inserted values are not searched
 * again.
 */
#include "platform/registry/EnvironmentStrings.h"

#include <QtGlobal>

namespace EnvironmentStrings {

QString Expand(const QString& Text)
{
    QString result;
    qsizetype pos = 0, open, close;
    while ((open = Text.indexOf(u'%', pos)) >= 0 && (close = Text.indexOf(u'%', open + 1)) >= 0) {
        const QByteArray name = Text.mid(open + 1, close - open - 1).toLocal8Bit();
        const bool set = !name.isEmpty() && qEnvironmentVariableIsSet(name.constData());
        // Not a variable: keep the first % and look again from the second.
        result += Text.mid(pos, open - pos)
            + (set ? qEnvironmentVariable(name.constData()) : Text.mid(open, close - open));
        // In "5% of %HOME%" the name " of " is not set, so the second % is tried as an opening one
        // and HOME is found.
        pos = set ? close + 1 : close;
    }
    return result + Text.mid(pos);
}

} // namespace EnvironmentStrings
