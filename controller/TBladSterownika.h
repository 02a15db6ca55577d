#pragma once
// One error of the controller's error list: its code (negative codes are the
// program's own warnings) and the value the controller counted for it.
#include <cstdint>

struct TBladSterownika {
    std::int32_t Code = 0;
    std::uint32_t Value = 0;

    // The cylinder (0-7) of the per-cylinder codes 24-47, else -1.
    int Cylinder() const;
    // The text of the error's name and of its group in the language module.
    int NameTextIndex() const;
    int GroupTextIndex() const;
    bool IsWarning() const;

    bool operator==(const TBladSterownika&) const = default;
};
