#pragma once
// A UI text label with rich-text markup ("<b>", "<color=#FF0000>" and the like). Nothing is drawn: the
// label keeps its text and settings, and measures itself with a fixed headless metric (each visible
// character is half the font size wide, each line 1.2 font sizes high) so that layout code has sizes to
// work with.
//
// Its mesh is built on request (ForceMeshUpdate, TextLabelGeometry.cpp): the glyphs of the parsed text
// are laid out with the same metric inside the label's rectangle by its alignment, each glyph a quad one
// font size high centred in its line. Code may change the vertex data in textInfo() and push it to the
// mesh with UpdateVertexData().
#include "engine/RunStatic.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextGeometry.h"
#include "runtime/Event.h"

#include <string>
#include <vector>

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

    // Auto-size: while on, the font size is the largest whole size in [fontSizeMin, fontSizeMax] at which
    // the text, by the fixed metric, fits the label's rectangle (fontSizeMin when none does). It is fitted
    // when switched on, when the text changes and at each mesh rebuild (the rectangle may have changed).
    bool enableAutoSizing() const { return _autoSizing; }
    void SetAutoSizing(bool on);
    float fontSizeMin = 18;
    float fontSizeMax = 72;

    // The text as shown: without markup tags when rich text is on.
    std::string GetParsedText() const;
    // Visible characters (UTF-8 code points) of the parsed text.
    int characterCount() const;

    float preferredWidth() const override;
    float preferredHeight() const override;

    // --- mesh ---
    // Set when the text or the font size changes; cleared when the mesh is rebuilt. Code that changes
    // another setting sets it.
    bool havePropertiesChanged() const { return _havePropertiesChanged; }
    void SetHavePropertiesChanged(bool changed) { _havePropertiesChanged = changed; }
    // Reparses the text, lays its glyphs out, rebuilds textInfo() and the mesh, and raises TextChanged.
    void ForceMeshUpdate();
    // The glyph geometry of the last rebuild (empty before the first); its vertices may be changed.
    TextInfo& textInfo() { return _textInfo; }
    const TextInfo& textInfo() const { return _textInfo; }
    // Copies textInfo()'s vertex data into the mesh.
    void UpdateVertexData();
    // The mesh as last built or pushed: what would be drawn.
    const std::vector<TextMeshInfo>& mesh() const { return _mesh; }
    int vertexDataPushCount() const { return _vertexPushes; }
    // The area the text is laid out in, in the label's local space: its rectangle.
    Rect bounds() const;

    // Raised with the label whenever a label has rebuilt its mesh.
    static inline RunStatic<rt::Event<Object*>> TextChanged;

private:
    // The fixed headless metric, in font sizes: each visible character's advance and each line's height.
    static constexpr float kAdvance = 0.5f;
    static constexpr float kLineHeight = 1.2f;

    void FitFontSize();

    std::string _text;
    float _fontSize = 36;
    bool _autoSizing = false;
    bool _havePropertiesChanged = true;
    TextInfo _textInfo;
    std::vector<TextMeshInfo> _mesh;
    int _vertexPushes = 0;
};

} // namespace engine
