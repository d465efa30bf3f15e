/*
 * Edits a UTF-8 string through a caret and an anchor counted in code points, and mirrors it into a
 * label. Typing needs focus, which Type takes itself; each character then passes Accepts and the
 * limit, and Replace changes the text, collapses the selection, refreshes the label and raises the
 * event. Caret and anchor must stay within 0 and Length(), because they index the offsets table
 * directly.
 */
#include "engine/ui/InputField.h"

#include "engine/input/EventSystem.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {

namespace {
// Byte offsets of each code point, with the end at the back.
std::vector<size_t> Offsets(const std::string& s) {
    // Bytes of the form 10xxxxxx continue a character and so get no entry: "aé", three bytes long,
    // gives 0, 1, 3.
    std::vector<size_t> offsets;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) offsets.push_back(i);
    offsets.push_back(s.size());
    return offsets;
}

std::vector<std::string> Characters(const std::string& s) {
    auto offsets = Offsets(s);
    std::vector<std::string> result;
    for (size_t i = 0; i + 1 < offsets.size(); ++i) result.push_back(s.substr(offsets[i], offsets[i + 1] - offsets[i]));
    return result;
}
} // namespace

// The table has one entry more than there are characters, so an empty text gives one entry and
// length 0.
int InputField::Length() const { return static_cast<int>(Offsets(_text).size()) - 1; }

TextLabel* InputField::textComponent() const { return dynamic_cast<TextLabel*>(_textComponent.Get()); }

void InputField::SetTextComponent(TextLabel* label) {
    _textComponent = label;
    Show();
}

void InputField::Show() {
    if (TextLabel* label = textComponent())
        label->SetText(contentType == ContentType::Password || contentType == ContentType::Pin
                           ? std::string(static_cast<size_t>(Length()), '*')
                           : _text);
}

void InputField::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    // The new text may end before the old caret, so the caret is pulled back; the anchor joins it,
    // which drops the selection.
    _caret = _anchor = std::min(_caret, Length());
    Show();
    onValueChanged.Raise(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    _caret = _anchor = std::min(_caret, Length());
    Show();
}

void InputField::SetCaretPosition(int position) { _caret = _anchor = std::clamp(position, 0, Length()); }

void InputField::SetSelection(int anchor, int focus) {
    _anchor = std::clamp(anchor, 0, Length());
    _caret = std::clamp(focus, 0, Length());
}

std::string InputField::selectedText() const {
    auto offsets = Offsets(_text);
    int from = std::min(_anchor, _caret), to = std::max(_anchor, _caret);
    return _text.substr(offsets[static_cast<size_t>(from)], offsets[static_cast<size_t>(to)] - offsets[static_cast<size_t>(from)]);
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable()) return;
    _focused = true;
    onSelect.Raise(_text);
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    _focused = false;
    onEndEdit.Raise(_text);
}

bool InputField::Accepts(const std::string& ch, int position) const {
    // A character of several bytes is outside ASCII, so only the two free-text types take it; the
    // checks below judge a single byte.
    if (ch.size() != 1) return contentType == ContentType::Standard || contentType == ContentType::Password;
    unsigned char c = static_cast<unsigned char>(ch[0]);
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password: return c >= 0x20 && c != 0x7f;
    case ContentType::Pin: return std::isdigit(c) != 0;
    case ContentType::IntegerNumber: return std::isdigit(c) || (c == '-' && position == 0 && _text.find('-') == std::string::npos);
    case ContentType::DecimalNumber:
        return std::isdigit(c) || (c == '-' && position == 0 && _text.find('-') == std::string::npos) ||
               (c == '.' && _text.find('.') == std::string::npos);
    case ContentType::Alphanumeric: return std::isalnum(c) != 0;
    case ContentType::EmailAddress:
        return std::isalnum(c) || std::string_view("!#$%&'*+-/=?^_`{|}~.@").find(static_cast<char>(c)) != std::string_view::npos;
    }
    return false;
}

void InputField::Replace(int from, int to, const std::string& with, bool notify) {
    auto offsets = Offsets(_text);
    _text.replace(offsets[static_cast<size_t>(from)], offsets[static_cast<size_t>(to)] - offsets[static_cast<size_t>(from)], with);
    // The caret lands after the inserted text: one character put in at 1 gives 1 + 2 - 1 = 2, and
    // an empty string leaves it at from.
    _caret = _anchor = from + static_cast<int>(Offsets(with).size()) - 1;
    Show();
    if (notify) onValueChanged.Raise(_text);
}

void InputField::Type(const std::string& typed) {
    if (!IsInteractable() || readOnly) return;
    if (!_focused) {
        // Selecting may already focus the field through OnSelect, and the call below then returns
        // at once; without an event system that call does the focusing.
        if (auto* events = EventSystem::current()) events->SetSelectedGameObject(gameObject());
        ActivateInputField();
    }
    for (const auto& ch : Characters(typed)) {
        // A listener of onValueChanged may have ended the edit, so focus is checked again before
        // each character.
        if (!_focused) return;
        if (ch == "\n" || ch == "\r") {
            Submit();
            return;
        }
        int from = std::min(_anchor, _caret), to = std::max(_anchor, _caret);
        bool replacing = to > from;
        if (!Accepts(ch, from)) continue;
        // Replacing a selection removes at least one character for the one put in, so a full field
        // still accepts it.
        if (!replacing && characterLimit > 0 && Length() >= characterLimit) continue;
        Replace(from, to, ch, true);
    }
}

void InputField::Backspace() {
    if (!_focused || readOnly) return;
    int from = std::min(_anchor, _caret), to = std::max(_anchor, _caret);
    if (from == to) {
        if (from == 0) return;
        from -= 1;
    }
    Replace(from, to, "", true);
}

void InputField::Submit() {
    if (!_focused) return;
    onSubmit.Raise(_text);
    // When deselecting has already ended the edit through OnDeselect, the last call does nothing.
    // It is needed when the field was focused without being the selected object.
    if (auto* events = EventSystem::current(); events && events->currentSelectedGameObject() == gameObject())
        events->SetSelectedGameObject(nullptr); // deselecting ends the edit
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
    onDeselect.Raise(_text);
}

void InputField::OnDisable() {
    // Ends the edit first, so a field switched off while focused still raises onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace engine
