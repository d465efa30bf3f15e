/*
 * Keeps track of the keyboard opened last and applies the player's typing, submit and cancel to
 * it. Open registers the new keyboard in g_current, and Current returns it until Submit or Cancel
 * ends it; that end is final, since the methods here act only on a visible keyboard.
 */
#include "engine/input/TouchScreenKeyboard.h"

#include "engine/RunStatic.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
// Weak, so the caller of Open owns the keyboard: once the last shared pointer goes, Current
// returns null.
RunStatic<std::weak_ptr<TouchScreenKeyboard>> g_current;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string text, TouchScreenKeyboardType type) {
    std::shared_ptr<TouchScreenKeyboard> keyboard(new TouchScreenKeyboard(std::move(text), type));
    *g_current = keyboard;
    return keyboard;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Current() {
    auto keyboard = g_current->lock();
    return keyboard && keyboard->active() ? keyboard : nullptr;
}

void TouchScreenKeyboard::Type(const std::string& text) {
    if (!active()) return;
    if (_type != TouchScreenKeyboardType::NumberPad) {
        _text = text;
        return;
    }
    _text.clear();
    // On a number pad "12a-3" becomes "123". The cast matters because isdigit is undefined for
    // negative char values.
    std::copy_if(text.begin(), text.end(), std::back_inserter(_text),
                 [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

void TouchScreenKeyboard::Submit() {
    if (active()) _status = Status::Done;
}

void TouchScreenKeyboard::Cancel() {
    if (active()) _status = Status::Canceled;
}

} // namespace engine
