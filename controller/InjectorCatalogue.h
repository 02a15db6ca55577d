#pragma once
// The catalogue of gas-injector types behind setting 9: one table of 27
// codes per firmware generation, each code naming a type, its variants and
// sets of alternatives, and the building of the list the setting's editor
// shows from the table that fits the controller.
#include <array>
#include <cstdint>
#include <vector>

struct TTextEnumListItem;

namespace InjectorCatalogue {

constexpr int TableCount = 19;
constexpr int CodeCount = 27;
constexpr int NewestTable = TableCount - 1;

// Alternative sets of one make shown under a common label are mergeable.
struct TDescriptor {
    bool Mergeable = false;
};
// A nozzle of an injector's marked set: its stamp, bore in 0.1 mm and the
// colour of the stamp (0x00BBGGRR).
struct TNozzle {
    const char* Marking = nullptr;
    std::uint32_t Diameter = 0;
    std::int32_t Colour = 0;
};
// What the nozzle calculator needs of an injector: its two factors, the
// largest bore it takes in 0.1 mm (0: no range) and its marked nozzles,
// ascending.
struct TInjectorData {
    double Overall = 1.0;
    double Time = 1.0;
    std::uint32_t MaxDiameter = 0;
    const TNozzle* Nozzles = nullptr;
    int NozzleCount = 0;
};
struct TType {
    const char* Name = nullptr; // UTF-8
    const TDescriptor* Descriptor = nullptr;
    const TInjectorData* Injector = nullptr;
};
// A named variant and/or a null-terminated set of alternatives; a list of
// them ends with a pair of two nulls.
struct TVariant {
    const TType* Named = nullptr;
    const TType* const* Alternatives = nullptr;
};
// Carried into the list items; the list building does not read it.
struct TGroup {
    const TType* Type = nullptr;
    std::int32_t Count = 0;
    bool Flag = false;
};
struct TEntry {
    const TType* Type = nullptr;
    const TVariant* Variants = nullptr;
    const TGroup* Group = nullptr;
};
using TTable = std::array<TEntry, CodeCount>;

const TTable& Table(int Index);

// The table for a controller: its 6-byte build stamp (year - 2000, month,
// day, three more), hardware number and the flags of setting 9's limits.
int SelectTable(const std::uint8_t* BuildStamp, int HardwareNumber, std::uint8_t Setting9Flags);

// Rebuilds List with codes Lowest..Highest of Table (each limited to 26).
void BuildList(std::vector<TTextEnumListItem>& List, const TTable& Table, int Highest, int Lowest);

// Codes whose type is one of the build's own or partner models go first,
// each with its variants, in their order.
void PromoteFeatured(std::vector<TTextEnumListItem>& List);

} // namespace InjectorCatalogue
