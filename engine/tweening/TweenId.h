#pragma once
// What tweens are found by: an id (a pointer, a text or a number) or a target (a pointer). Two ids
// match when they hold the same kind and value.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace engine {

class TweenId {
public:
    TweenId() = default;
    template <class T>
    TweenId(const T* pointer) : _value(static_cast<const void*>(pointer)) {
        if (!pointer) _value = std::monostate{};
    }
    TweenId(std::nullptr_t) {}
    TweenId(std::string text) : _value(std::move(text)) {}
    TweenId(const char* text) : _value(std::string(text ? text : "")) {}
    template <class I>
        requires std::is_integral_v<I>
    TweenId(I number) : _value(static_cast<long long>(number)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(_value); }
    const void* pointer() const {
        auto* p = std::get_if<const void*>(&_value);
        return p ? *p : nullptr;
    }
    friend bool operator==(const TweenId&, const TweenId&) = default;

private:
    std::variant<std::monostate, const void*, std::string, long long> _value;
};

} // namespace engine
