#pragma once

#include <cstddef>

namespace engine::detail {

// Numbers 0, 1, 2... handed out to types on first use, one count per Family: lets a lookup by
// type index a vector instead of hashing a type_index on the hot path.
template <class Family>
size_t nextTypeNumber() {
    static size_t next = 0;
    return next++;
}
template <class Family, class T>
size_t typeNumber() {
    static const size_t number = nextTypeNumber<Family>();
    return number;
}

}  // namespace engine::detail
