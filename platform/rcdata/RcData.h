#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Data embedded in the executable, found by numeric id or by name: each item
// is a Qt resource under ":/rcdata/".
namespace RcData {

// The resource type of the program's own data.
constexpr int RT_RCDATA = 10;

// A resource's numeric id or its name.
struct TResourceName {
    TResourceName(int Id) : Text(QString::number(Id)) {}
    TResourceName(const QString& Name) : Text(Name) {}
    TResourceName(const char* Name) : Text(QString::fromUtf8(Name)) {}
    QString Text;
};

// The bytes of the item, or nothing when there is no such item of that type.
std::optional<QByteArray> Load(const TResourceName& Name, int Type = RT_RCDATA);

} // namespace RcData
