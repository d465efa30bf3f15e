#pragma once
// The device's on-screen keyboard. Nothing shows on a headless run: the keyboard that was opened last
// is the current one, and tests and the headless player type into it and submit or cancel it as the
// player would. Main thread only.
#include <memory>
#include <string>

namespace engine {

enum class TouchScreenKeyboardType { Default = 0, NumberPad = 4 };

class TouchScreenKeyboard {
public:
    enum class Status { Visible = 0, Done = 1, Canceled = 2 };

    // Opens a keyboard of that layout showing text; it becomes the current one.
    static std::shared_ptr<TouchScreenKeyboard> Open(std::string text, TouchScreenKeyboardType type = TouchScreenKeyboardType::Default);
    // The keyboard opened last while it is still open (visible); else null.
    static std::shared_ptr<TouchScreenKeyboard> Current();

    const std::string& text() const { return _text; }
    TouchScreenKeyboardType type() const { return _type; }
    Status status() const { return _status; }
    bool active() const { return _status == Status::Visible; }

    // --- the player's part ---
    // Replaces the text while the keyboard is open; on a number pad only digits are taken.
    void Type(const std::string& text);
    void Submit();
    void Cancel();

private:
    TouchScreenKeyboard(std::string text, TouchScreenKeyboardType type) : _text(std::move(text)), _type(type) {}
    std::string _text;
    TouchScreenKeyboardType _type;
    Status _status = Status::Visible;
};

} // namespace engine
