/*
 * Starts routines on a single hidden component, which Instance finds through a shared reference or
 * builds when that reference is empty.
 */
#include "SharedSDK/Scripts/General/CoroutineHost.h"

#include "engine/GameObject.h"
#include "runtime/Exceptions.h"

namespace SharedSDK::Scripts::General {

engine::Coroutine CoroutineHost::Start(engine::Routine routine) {
    // Checked before Instance is called, so a null routine does not create the host.
    if (!routine) throw rt::ArgumentNullException("routine");
    return CoroutineHoster::Instance()->StartCoroutine(std::move(routine));
}

// Covers the object, while Instance sets the component's own, slightly different flags.
void CoroutineHost::CoroutineHoster::Awake() { gameObject()->SetHideFlags(engine::HideFlags::HideAndDontSave); }

CoroutineHost::CoroutineHoster* CoroutineHost::CoroutineHoster::Instance() {
    if (auto* existing = _instance->Get()) return existing;
    auto* object = engine::GameObject::Create("CoroutineHoster");
    auto* host = object->AddComponent<CoroutineHoster>();
    engine::Object::DontDestroyOnLoad(object);
    host->SetHideFlags(engine::HideFlags::DontSaveInEditor | engine::HideFlags::NotEditable |
                       engine::HideFlags::DontSaveInBuild | engine::HideFlags::DontUnloadUnusedAsset);
    _instance = host;
    return host;
}

} // namespace SharedSDK::Scripts::General
