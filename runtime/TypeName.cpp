/*
 * Keeps one process-wide table from C++ type to its dotted full name and simple name. Registering
 * stores the declared name, looking up an unknown type stores the demangled one, and whichever
 * comes first stays. Both work under one lock and return references that outlive it, because each
 * entry has its own heap allocation and is never removed.
 */
#include "runtime/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace rt {
namespace {

struct Registry {
    std::mutex mutex;
    // node-based map: references to entries stay valid while others are added
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> entries;
};

Registry& GetRegistry() {
    static Registry* registry = new Registry; // never destroyed: names are read during static teardown too
    return *registry;
}

// The demangled text is allocated with malloc, hence std::free. If demangling fails, the raw
// type_info name is used. A lone ':' is kept; only the pair becomes a dot.
std::string Demangle(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string name = status == 0 && text ? text.get() : type.name();
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

} // namespace

std::string SimpleName(std::string_view fullName) {
    // Template arguments may contain dots themselves; look only before the first '<'.
    auto head = fullName.substr(0, fullName.find('<'));
    auto dot = head.rfind('.');
    auto colons = head.rfind("::");
    size_t start = 0;
    if (dot != std::string_view::npos) start = dot + 1;
    // The separator that ends later wins. For "A.B<C.D>" the head is "A.B", so start is 2 and the
    // result "B<C.D>" keeps its arguments.
    if (colons != std::string_view::npos && colons + 2 > start) start = colons + 2;
    return std::string(fullName.substr(start));
}

namespace detail {

const TypeInfo& RegisterTypeName(const std::type_info& type, std::string_view fullName) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto& slot = registry.entries[std::type_index(type)];
    if (!slot) slot = std::make_unique<TypeInfo>(TypeInfo{std::string(fullName), SimpleName(fullName)});
    return *slot;
}

const TypeInfo& LookupTypeName(const std::type_info& type) {
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto& slot = registry.entries[std::type_index(type)];
    if (!slot) {
        auto full = Demangle(type);
        slot = std::make_unique<TypeInfo>(TypeInfo{full, SimpleName(full)});
    }
    return *slot;
}

} // namespace detail
} // namespace rt
