/*
 * Hands out shader property ids from one process-wide table that a mutex guards, with a map for
 * name to id and a vector for id to name.
 */
#include "engine/rendering/Shader.h"

#include <map>
#include <mutex>
#include <vector>

namespace engine {

namespace {
struct Table {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
    // The empty name fills index 0, so the first id handed out is 1 and 0 never is.
    std::vector<std::string> names{""};
};
Table& Ids() {
    static Table table;
    return table;
}
} // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& t = Ids();
    std::lock_guard lock(t.mutex);
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

std::string Shader::PropertyName(int id) {
    auto& t = Ids();
    std::lock_guard lock(t.mutex);
    return id > 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id)] : std::string();
}

} // namespace engine
