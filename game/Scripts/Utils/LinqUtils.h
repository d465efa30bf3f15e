#pragma once
// Sequence helpers of the puzzle. Random choices draw from the engine's one seeded generator, so that
// calls within one frame differ and runs repeat.
#include "engine/Random.h"
#include "engine/Ref.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tessary::Scripts::Utils {

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};

template <class T>
bool Present(const T& value) {
    if constexpr (IsRef<T>::value) return static_cast<bool>(value); // destroyed objects read null
    else if constexpr (std::is_pointer_v<T>) return value != nullptr;
    else if constexpr (requires { static_cast<bool>(value); }) return static_cast<bool>(value);
    else return true;
}
} // namespace detail

class LinqUtils {
public:
    // Runs action on every element of a snapshot of seq (so the action may change seq); seq itself.
    template <class Seq, class F>
    static Seq& ForEachY(Seq& seq, F&& action) {
        std::vector<typename Seq::value_type> snapshot(seq.begin(), seq.end());
        for (auto& element : snapshot) action(element);
        return seq;
    }

    // The elements that are neither null nor destroyed engine objects.
    template <class Seq>
    static std::vector<typename Seq::value_type> WhereNotNull(const Seq& seq) {
        std::vector<typename Seq::value_type> result;
        for (const auto& element : seq)
            if (detail::Present(element)) result.push_back(element);
        return result;
    }

    // The elements in a random order: each gets a random key, ordered by the keys.
    template <class Seq>
    static std::vector<typename Seq::value_type> Randomize(const Seq& seq) {
        std::vector<std::pair<std::uint32_t, typename Seq::value_type>> keyed;
        for (const auto& element : seq) keyed.emplace_back(engine::Random::NextUInt(), element);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<typename Seq::value_type> result;
        result.reserve(keyed.size());
        for (auto& entry : keyed) result.push_back(std::move(entry.second));
        return result;
    }

    // One element chosen uniformly; the default value for an empty sequence.
    template <class Seq>
    static typename Seq::value_type NextRandom(const Seq& seq) {
        const int n = static_cast<int>(std::distance(seq.begin(), seq.end()));
        if (n == 0) return typename Seq::value_type{};
        auto it = seq.begin();
        std::advance(it, engine::Random::Range(0, n));
        return *it;
    }

    template <class Seq>
    static bool InsideBounds(const Seq& seq, int index) {
        return index >= 0 && index < static_cast<int>(std::distance(seq.begin(), seq.end()));
    }
};

} // namespace Tessary::Scripts::Utils
