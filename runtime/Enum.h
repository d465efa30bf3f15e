#pragma once
// Enum names from explicit tables.
//
//   enum class PlatformGameState { None = 0, PrePlay = 1 };
//   RT_ENUM_NAMES(PlatformGameState, {PlatformGameState::None, "None"}, {PlatformGameState::PrePlay, "PrePlay"})
//
// Use RT_ENUM_NAMES at global scope after the enum.
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace rt {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

namespace detail {
template <class E>
struct EnumTable; // specialised by RT_ENUM_NAMES
}

template <class E>
std::span<const EnumEntry<E>> EnumNames() {
    return std::span<const EnumEntry<E>>(detail::EnumTable<E>::entries);
}

// The name of a value; a value without a name gives its number.
template <class E>
std::string EnumToString(E value) {
    for (const auto& entry : EnumNames<E>())
        if (entry.value == value) return std::string(entry.name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <class E>
bool IsDefined(E value) {
    for (const auto& entry : EnumNames<E>())
        if (entry.value == value) return true;
    return false;
}

// Parses a name (optionally ignoring case, surrounding white space allowed) or a number.
template <class E>
std::optional<E> TryParseEnum(std::string_view text, bool ignoreCase = false) {
    auto trimmed = Trim(text);
    if (trimmed.empty()) return std::nullopt;
    for (const auto& entry : EnumNames<E>()) {
        if (ignoreCase ? EqualsIgnoreCase(entry.name, trimmed) : entry.name == trimmed) return entry.value;
    }
    std::underlying_type_t<E> number{};
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, number);
    if (ec == std::errc() && ptr == last) return static_cast<E>(number);
    return std::nullopt;
}

template <class E>
E ParseEnum(std::string_view text, bool ignoreCase = false) {
    if (auto value = TryParseEnum<E>(text, ignoreCase)) return *value;
    throw ArgumentException("Requested value '" + std::string(text) + "' was not found.", "value");
}

} // namespace rt

#define RT_ENUM_NAMES(E, ...)                                                                                 \
    template <>                                                                                               \
    struct rt::detail::EnumTable<E> {                                                                         \
        static constexpr ::rt::EnumEntry<E> entries[] = {__VA_ARGS__};                                        \
    };
