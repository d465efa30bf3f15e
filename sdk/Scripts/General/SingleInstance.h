#pragma once
// A per-scene single component reached through a static Instance: looked up, never created.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::General {

template <class T>
class SingleInstance : public engine::Component {
public:
    // The cached instance, or the first active T of the loaded scenes (then cached); null when none.
    static T* Instance() {
        if (!_instance) _instance = engine::Object::FindObjectOfType<T>();
        return _instance->Get();
    }
    // Whether an instance is cached; does not search.
    static bool IsCreated() { return _instance->Get() != nullptr; }

    void Awake() override { _instance = static_cast<T*>(this); }
    void OnDestroy() override {
        if (_instance->Get() == static_cast<T*>(this)) _instance->Reset();
    }

protected:
    // The cache of the run.
    static inline engine::RunStatic<engine::Ref<T>> _instance;
};

} // namespace VantorSDK::Scripts::General
