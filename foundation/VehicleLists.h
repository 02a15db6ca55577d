#pragma once
#include <QByteArray>
#include <QString>

#include <vector>

// The make and model lists embedded in the program: zip archives each holding
// one CSV member of "id;name" lines (CR LF). A member with a byte-order mark
// is UTF-8, one without Windows-1250.
namespace VehicleLists {

struct TItem {
    QString Text;
    int Object;
    bool operator==(const TItem&) const = default;
};

constexpr int BrandsId = 9000, ModelsId = 9001;
constexpr int AnyId = -1;

// Fills Items with the names of the lines whose id is Filter (any with
// AnyId). A missing member, a damaged archive, a line without ";" or an id
// that is no number end the reading; what was read before stays. False only
// without a target list or without the archive.
bool LoadCsvList(const QByteArray* Archive, const QString& Member, int Filter, std::vector<TItem>* Items);
bool LoadCsvListFromResource(int Id, const QString& Member, int Filter, std::vector<TItem>* Items);

std::vector<TItem> Brands();
std::vector<TItem> Models(int MakeId);

} // namespace VehicleLists
