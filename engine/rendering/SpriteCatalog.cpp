#include "engine/rendering/SpriteCatalog.h"

#include "engine/Engine.h"
#include "engine/RunStatic.h"

#include <map>

namespace engine {

namespace {
// The run's sprites: they go with the run's engine.
RunStatic<std::map<std::string, Ref<Sprite>>> catalog;
std::map<std::string, Ref<Sprite>>& Catalog() { return *catalog; }
} // namespace

Sprite* SpriteCatalog::Get(const std::string& id) {
    if (id.empty()) return nullptr;
    detail::AssertMainThread("SpriteCatalog.Get");
    auto& entry = Catalog()[id];
    if (!entry) entry = Sprite::Create(id, Vector2(100, 100));
    return entry.Get();
}

} // namespace engine
