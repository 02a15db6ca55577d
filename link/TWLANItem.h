#pragma once
#include <QByteArray>
#include <cstdint>
#include <limits>

// One wireless network a module sees: its name and the value the module
// reports with it.
struct TWLANItem {
    // The value of an item that has none.
    static constexpr std::int32_t NoValue = std::numeric_limits<std::int32_t>::min();

    QByteArray Name;
    std::int32_t Value = NoValue;

    TWLANItem() = default;
    TWLANItem(const QByteArray& AName, std::int32_t AValue) : Name(AName), Value(AValue) {}

    bool operator==(const TWLANItem&) const = default;
};
