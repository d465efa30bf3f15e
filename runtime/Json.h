#pragma once
// Reading JSON that comes from outside the process (a request, a reply, a token, a file): nesting is
// limited, so a hostile text can neither exhaust the stack of the code that later copies or walks the
// value nor make the parser build it; and numbers leave JSON only through checked conversions.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace rt {

// Makes room for one more member. An object's names are const, so the container's own growth copies
// every member, each value with all it holds; this growth moves the values and copies only the names.
inline void ReserveMember(nlohmann::ordered_json::object_t& members) {
    using Container = nlohmann::ordered_json::object_t::Container;
    if (members.size() < members.capacity()) return;
    Container grown;
    grown.reserve(members.empty() ? 4 : 2 * members.size());
    try {
        for (auto& member : members) grown.emplace_back(member.first, std::move(member.second));
    } catch (...) {
        // A name could not be copied: the values moved so far go back, nothing is lost.
        auto member = members.begin();
        for (auto& back : grown) (member++)->second = std::move(back.second);
        throw;
    }
    members.Container::swap(grown);
}

// Appends a member to an object without looking for one of the same name first, for building an
// object whose names are known to differ: a braced list of pairs builds every pair as an array and
// then looks up each name it inserts.
inline void AppendMember(nlohmann::ordered_json& object, std::string name, nlohmann::ordered_json value) {
    using Members = nlohmann::ordered_json::object_t;
    auto& members = object.get_ref<Members&>();
    ReserveMember(members);
    members.Members::Container::emplace_back(std::move(name), std::move(value));
}

// Far above any payload of ours; deeper texts are refused before anything deeper is built.
inline constexpr int kJsonDepthLimit = 64;

// Why a text was refused. Never holds any of the text itself (it may carry secrets).
struct JsonReadError {
    enum class Kind { Syntax, TooDeep, NumberOutOfRange };
    Kind kind = Kind::Syntax;
    std::string
        message; // "not valid JSON at byte 12", "nested deeper than 64 levels", "a number is out of range"
    std::string path; // where the parser was: "apps.com.tessary.game.numLevels", "list[3]"; empty at the top
    size_t byte = 0;  // where the text stopped being JSON (Syntax)
    // "<message> at '<path>'" or just the message.
    std::string ToString() const;
};

namespace detail {
template <class J> std::optional<J> ParseJson(std::string_view text, JsonReadError* error, int depthLimit);
}

// The value, or nothing (and why, when error is given) for a text that is not JSON or nests deeper
// than depthLimit arrays and objects.
template <class J = nlohmann::ordered_json>
std::optional<J> ParseJson(std::string_view text, JsonReadError* error = nullptr,
                           int depthLimit = kJsonDepthLimit) {
    return detail::ParseJson<J>(text, error, depthLimit);
}

// A double as an integer of type T when it is a whole number within T's range; nothing otherwise.
template <class T> std::optional<T> IntegerFromDouble(double value) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
    // The bounds as doubles: the lowest is exact (a power of two or 0), one past the highest too.
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double pastHigh = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (value < low || value >= pastHigh) return std::nullopt;
    return static_cast<T>(value);
}

// A JSON number as an integer of type T when it is a whole number within T's range (1e2 and 100.0
// count as whole); nothing for anything else, never undefined behaviour.
template <class T, class J> std::optional<T> JsonInteger(const J& value) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (value.is_number_unsigned()) {
        auto v = value.template get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(v);
    }
    if (value.is_number_integer()) {
        auto v = value.template get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) return std::nullopt;
        } else {
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
        }
        return static_cast<T>(v);
    }
    if (value.is_number_float()) return IntegerFromDouble<T>(value.template get<double>());
    return std::nullopt;
}

} // namespace rt
