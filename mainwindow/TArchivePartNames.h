#pragma once
// The names of an archive upload's writes: the parts of the archive they
// belong to, as the upload's choice of parts shows them.
#include "controller/TUnwrittenWrite.h"

#include <QString>

class TModulJezyka;

class TArchivePartNames {
public:
    explicit TArchivePartNames(const TModulJezyka& Language);

    QString Name(const TUnwrittenWrite& Write) const;

private:
    const TModulJezyka& FLanguage;
};
