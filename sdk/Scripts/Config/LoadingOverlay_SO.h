#pragma once
// A loading overlay template that screens wrap a step in: Create shows a copy, and disposing the
// handle (or its going out of scope) destroys that copy once.
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/ScriptableObject.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Config {

class LoadingOverlay_SO : public engine::ScriptableObject {
public:
    class Handle {
    public:
        Handle() = default;
        explicit Handle(engine::GameObject* overlay) : _overlay(overlay) {}
        Handle(Handle&& other) noexcept : _overlay(std::move(other._overlay)) { other._overlay = {}; }
        Handle& operator=(Handle&& other) noexcept;
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        ~Handle() { Dispose(); }

        // Destroys the overlay the first time; later calls do nothing.
        void Dispose();
        engine::GameObject* overlay() const { return _overlay.Get(); }

    private:
        engine::Ref<engine::GameObject> _overlay;
    };

    engine::Prefab loadingTemplate;

    // A new, active copy of loadingTemplate.
    Handle Create();

    // "loadingTemplate": a template path.
    void Deserialize(const nlohmann::json& data) override;
};

} // namespace VantorSDK::Scripts::Config

RT_TYPE_NAME(VantorSDK::Scripts::Config::LoadingOverlay_SO, "VantorSDK.Scripts.Config.LoadingOverlay_SO")
