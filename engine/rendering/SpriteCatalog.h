#pragma once
// Sprites by stable id: the artwork that assets and templates name ("item_red") and that the headless
// build never draws. Asking for an id gives the run's one sprite of that id (a named stand-in of 100 ×
// 100 pixels at 100 pixels per unit, one world unit square), made on first ask; equal ids give the same
// sprite, so code may compare sprites by identity as it compares artwork on a device.
#include "engine/rendering/Sprite.h"

#include <string>

namespace engine {

class SpriteCatalog {
public:
    // Null for an empty id.
    static Sprite* Get(const std::string& id);
};

} // namespace engine
