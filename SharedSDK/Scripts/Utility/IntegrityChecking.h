#pragma once
// Validation of asset definitions for the editor. The checks belong to the engine's editor
// configuration, which never exists in this build: Check, CheckForDupes and CheckForGuidIds do nothing
// and GetAssets is empty. HasGuidAsId answers at run time too.
#include "engine/Console.h"
#include "runtime/TypeName.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace SharedSDK::Scripts::Utility {

namespace detail {
// Five groups of one or more ASCII letters or digits joined by single hyphens, as a GUID's text form.
bool IsGuidShaped(std::string_view id);
} // namespace detail

template <class TAsset>
class IntegrityChecking {
public:
    IntegrityChecking() = delete;

    // Editor validations (empty here): a predicate over every asset with a failure message; duplicate
    // identifiers (each asset mapped to its identifier); identifiers still in GUID form.
    static void Check(const std::function<bool(const TAsset*)>& predicate, std::string_view message) {}
    static void CheckForDupes(const std::function<std::string(const TAsset*)>& assetToId) {}
    static void CheckForGuidIds(const std::function<std::string(const TAsset*)>& assetToId) {}

    // The assets to validate: none outside the editor.
    static std::vector<TAsset*> GetAssets() { return {}; }

    // Whether the identifier is acceptable: a GUID-shaped one logs "Asset definition '<name>' has a guid
    // identifier still. You should set this to something human-readable!" with the asset as context and
    // gives false; otherwise true for a non-empty identifier, false for an empty one.
    static bool HasGuidAsId(const TAsset* instance, std::string_view id) {
        if (detail::IsGuidShaped(id)) {
            engine::Console::LogError("Asset definition '" + (instance ? instance->name() : std::string()) +
                                          "' has a guid identifier still. You should set this to something human-readable!",
                                      instance);
            return false;
        }
        return !id.empty();
    }
};

} // namespace SharedSDK::Scripts::Utility
