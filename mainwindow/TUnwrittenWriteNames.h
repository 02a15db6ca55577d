#pragma once
// The names a user knows a lost write by: the setting editor's caption, the
// map's or the curve's name, the window's field. An archive upload's writes
// are named by the parts of the archive they belong to.
#include "controller/TUnwrittenWrite.h"

#include <QStringList>

class TFrmGui;
class TModulJezyka;
class TSettingEditors;

class TUnwrittenWriteNames {
public:
    TUnwrittenWriteNames(const TFrmGui& Gui, const TSettingEditors& Editors);

    // Empty for what the user never edits: the model's own bookkeeping.
    QStringList Names(const TUnwrittenWrite& Write) const;

private:
    QStringList SettingNames(std::uint32_t Address) const;
    QString AreaName(const TUnwrittenWrite& Write) const;
    const TModulJezyka& Language() const;

    const TFrmGui& FGui;
    const TSettingEditors& FEditors;
};
