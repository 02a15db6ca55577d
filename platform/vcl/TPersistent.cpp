/*
 * Copies by asking the source to write itself into the destination; without an override of
 * AssignTo, or without a source, EConvertError is raised.
 */
#include "platform/vcl/TPersistent.h"

#include "platform/vcl/EConvertError.h"

void TPersistent::Assign(TPersistent* Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    throw EConvertError(QStringLiteral("Cannot assign a nil to a %1").arg(ClassName()));
}

void TPersistent::AssignTo(TPersistent* Dest)
{
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(ClassName(), Dest->ClassName()));
}
