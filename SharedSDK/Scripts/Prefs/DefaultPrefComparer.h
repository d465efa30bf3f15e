#pragma once
// The equality of stored preference values: the platform's default equality of T. Floats compare by
// value with NaN equal to NaN and +0 equal to -0; texts code unit by code unit.
#include <cmath>
#include <cstddef>
#include <functional>
#include <type_traits>

namespace SharedSDK::Scripts::Prefs {

template <class T>
class DefaultPrefComparer {
public:
    bool Equals(const T& x, const T& y) const {
        if constexpr (std::is_floating_point_v<T>) return x == y || (std::isnan(x) && std::isnan(y));
        else return x == y;
    }
    std::size_t GetHashCode(const T& obj) const {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(obj)) return 0x7FC00000u; // every NaN alike, as they are equal
            if (obj == 0) return 0;                  // +0 and -0 alike
        }
        return std::hash<T>{}(obj);
    }
};

} // namespace SharedSDK::Scripts::Prefs
