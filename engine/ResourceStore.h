#pragma once
// The state behind Resources for one engine run: the root, loaded assets, assets registered in code and
// the classes "$type" may name. Engine-internal.
#include "engine/Object.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class ResourceStore {
public:
    using Factory = std::function<std::unique_ptr<Object>()>;

    std::filesystem::path root;
    std::map<std::string, Ref<Object>> loaded;
    std::map<std::string, Factory> registered;
    std::map<std::string, Factory> typesByName; // full and simple names
    std::map<std::type_index, std::string> nameOfType;
};

} // namespace engine
