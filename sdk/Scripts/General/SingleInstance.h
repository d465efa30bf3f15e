#pragma once
// A per-scene single component reached through a static Instance: looked up, never created.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/StartupHooks.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::General {

template <class T>
class SingleInstance : public engine::Component {
public:
    // The cached instance, or the first active T of the loaded scenes (then cached); null when none.
    static T* Instance() {
        RegisterReset();
        if (!_instance) _instance = engine::Object::FindObjectOfType<T>();
        return _instance.Get();
    }
    // Whether an instance is cached; does not search.
    static bool IsCreated() { return _instance.Get() != nullptr; }

    void Awake() override {
        RegisterReset();
        _instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this)) _instance.Reset();
    }

protected:
    static inline engine::Ref<T> _instance;

private:
    static bool RegisterReset() {
        static const bool registered = engine::StartupHooks::Register(
            engine::StartupPhase::SubsystemRegistration, "SingleInstance reset " + rt::TypeName<T>().FullName,
            [] { _instance.Reset(); });
        return registered;
    }
};

} // namespace VantorSDK::Scripts::General
