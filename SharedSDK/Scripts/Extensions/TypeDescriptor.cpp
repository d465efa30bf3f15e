/*
 * Keeps one append-only registry of type descriptors and answers ancestry questions by following
 * their base pointers. The header's templates call detail::Register once per type and cache the
 * reference it returns. One mutex guards adding and listing; walking the bases needs no lock,
 * since a descriptor's fields do not change after construction.
 */
#include "SharedSDK/Scripts/Extensions/TypeDescriptor.h"

#include <deque>
#include <mutex>

namespace SharedSDK::Scripts::Extensions {

namespace {
struct Registry {
    std::mutex mutex;
    std::deque<TypeDescriptor> descriptors; // stable addresses
};
Registry& TheRegistry() {
    // Built on the first call, whatever order the files initialise in, and not deleted, so
    // descriptor references stay valid during static destruction too.
    static auto* registry = new Registry; // used by static initialisers of other files
    return *registry;
}
} // namespace

TypeDescriptor::TypeDescriptor(std::string fullName, const TypeDescriptor* baseType, const TypeDescriptor* definition,
                               bool isDefinition)
    : _fullName(std::move(fullName)), _baseType(baseType), _definition(definition), _isDefinition(isDefinition) {}

bool TypeDescriptor::IsSubclassOf(const TypeDescriptor& c) const {
    for (const TypeDescriptor* t = _baseType; t; t = t->_baseType)
        if (t == &c) return true;
    return false;
}

const TypeDescriptor& TypeDescriptor::Root() {
    static const TypeDescriptor& root = detail::Register("System.Object", nullptr, nullptr, false);
    return root;
}

std::vector<const TypeDescriptor*> TypeDescriptor::All() {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<const TypeDescriptor*> all;
    // These pointers outlive the lock because adding at the end of a deque does not move its
    // elements.
    for (const auto& d : registry.descriptors) all.push_back(&d);
    return all;
}

namespace detail {
const TypeDescriptor& Register(std::string fullName, const TypeDescriptor* baseType, const TypeDescriptor* definition,
                               bool isDefinition) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.descriptors.emplace_back(std::move(fullName), baseType, definition, isDefinition);
}
} // namespace detail

} // namespace SharedSDK::Scripts::Extensions
