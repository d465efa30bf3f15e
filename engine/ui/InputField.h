#pragma once
// A single-line rich-text input field. Text set in code raises onValueChanged only when it changes
// (SetTextWithoutNotify never does); typing (Type, Backspace, Submit: tests and the headless player)
// edits at the caret, replacing the selection, one character at a time: each accepted character raises
// onValueChanged, characters the content type refuses or beyond the character limit are dropped, and a
// line break submits. Positions (caret, selection) count characters (UTF-8 code points).
//
// Focus follows the event system's selection: selecting the field focuses it (onSelect with the text),
// deselecting it ends the edit (onEndEdit, then onDeselect). Submit raises onSubmit and onEndEdit and
// leaves the field.
#include "engine/ui/Selectable.h"
#include "runtime/Event.h"

#include <string>

namespace engine {

class TextLabel;
class Graphic;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password, Pin };

    rt::Event<std::string> onValueChanged;
    rt::Event<std::string> onEndEdit;
    rt::Event<std::string> onSubmit;
    rt::Event<std::string> onSelect;
    rt::Event<std::string> onDeselect;

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit = 0; // 0: no limit
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    TextLabel* textComponent() const;
    void SetTextComponent(TextLabel* label);

    int caretPosition() const { return _caret; }
    void SetCaretPosition(int position);
    int selectionAnchorPosition() const { return _anchor; }
    int selectionFocusPosition() const { return _caret; }
    // Selects characters [anchor, focus) in either order; both are clamped to the text.
    void SetSelection(int anchor, int focus);
    void SelectAll() { SetSelection(0, Length()); }
    std::string selectedText() const;

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // --- typing ------------------------------------------------------------------------------------
    // Focuses the field (when it is interactable and not read-only) and types the characters.
    void Type(const std::string& typed);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnDisable() override;

    int Length() const;

private:
    bool Accepts(const std::string& character, int position) const;
    void Replace(int from, int to, const std::string& with, bool notify);
    void Show();

    std::string _text;
    int _caret = 0, _anchor = 0;
    bool _focused = false;
    Ref<Object> _textComponent;
};

} // namespace engine
