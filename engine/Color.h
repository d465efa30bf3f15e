/*
 * Holds a colour as a plain aggregate whose defaults make Color{} opaque black, equal to black().
 */
#pragma once
// An RGBA colour with float channels in 0..1.
namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Compares channels exactly, with no tolerance for rounding.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace engine
