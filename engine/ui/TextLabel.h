#pragma once
// A UI text label with rich-text markup ("<b>", "<color=#FF0000>" and the like). Nothing is drawn: the
// label keeps its text and settings, and measures itself with a fixed headless metric (each visible
// character is half the font size wide, each line 1.2 font sizes high) so that layout code has sizes to
// work with.
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

#include <string>

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class TextLabel : public Graphic, public PreferredSizeLayoutElement {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text);
    bool richText = true;
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAlignment alignment = TextAlignment::Center;
    bool enableWordWrapping = true;

    // The text as shown: without markup tags when rich text is on.
    std::string GetParsedText() const;
    // Visible characters (UTF-8 code points) of the parsed text.
    int characterCount() const;

    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    std::string _text;
    float _fontSize = 36;
};

} // namespace engine
