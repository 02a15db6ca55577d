#pragma once
#include <QByteArray>

// Three texts of a module's configuration, kept together.
struct TWLANKey {
    QByteArray First;
    QByteArray Second;
    QByteArray Third;

    TWLANKey() = default;
    TWLANKey(const QByteArray& AFirst, const QByteArray& ASecond) : First(AFirst), Second(ASecond) {}

    bool operator==(const TWLANKey&) const = default;
};
