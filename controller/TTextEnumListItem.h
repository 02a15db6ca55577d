#pragma once
// One item of a text list such as the injector types of setting 9: the
// catalogue records it stands for, its text, the number of items under it,
// the code and the sub-index (0 the code's own item, from 1 its variants).
#include "controller/InjectorCatalogue.h"

#include <QString>

#include <cstdint>

struct TTextEnumListItem {
    const InjectorCatalogue::TType* Type = nullptr;
    const InjectorCatalogue::TVariant* Variants = nullptr;
    const InjectorCatalogue::TGroup* Group = nullptr;
    QString Text;
    std::int32_t Count = 0;
    std::int32_t Code = 0;
    std::int32_t SubIndex = 0;
};
