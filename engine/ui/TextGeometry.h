#pragma once
// The geometry a rich-text label builds its mesh from: one entry per character of the parsed text
// (markup removed) with its four corners and whether it is drawn, and the mesh's vertex data, four
// vertices per drawn character in the order bottom left, top left, top right, bottom right.
#include "engine/Math.h"

#include <string>
#include <vector>

namespace engine {

struct TextCharacterInfo {
    std::string character;  // one code point, UTF-8
    bool isVisible = false; // white space and line breaks have no quad
    int lineNumber = 0;
    int materialReferenceIndex = 0; // which mesh of the label holds its vertices
    int vertexIndex = 0;            // its first vertex in that mesh
    Vector3 bottomLeft, topLeft, topRight, bottomRight;
};

struct TextMeshInfo {
    std::vector<Vector3> vertices;
};

struct TextInfo {
    int characterCount = 0;
    int lineCount = 0;
    std::vector<TextCharacterInfo> characterInfo;
    // One mesh per material; a label of one font has one.
    std::vector<TextMeshInfo> meshInfo;
};

} // namespace engine
