#pragma once
// Keys the game and its developer shortcuts read (the device's back key arrives as Escape).
namespace engine {

enum class KeyCode {
    None = 0,
    Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    LeftShift = 304, LeftControl = 306,
    Mouse0 = 323, Mouse1 = 324, Mouse2 = 325,
};

} // namespace engine
