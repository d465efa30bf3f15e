#include "engine/rendering/SpriteCatalog.h"

#include "engine/Engine.h"

#include <map>

namespace engine {

namespace {
// Entries of an earlier run read null (their sprites went with that run's engine) and are made again.
std::map<std::string, Ref<Sprite>>& Catalog() {
    static std::map<std::string, Ref<Sprite>> catalog;
    return catalog;
}
} // namespace

Sprite* SpriteCatalog::Get(const std::string& id) {
    if (id.empty()) return nullptr;
    detail::AssertMainThread("SpriteCatalog.Get");
    auto& entry = Catalog()[id];
    if (!entry) entry = Sprite::Create(id, Vector2(100, 100));
    return entry.Get();
}

} // namespace engine
