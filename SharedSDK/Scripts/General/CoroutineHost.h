#pragma once
// A hidden persistent host on which code that is not a scene component starts frame-stepped routines.
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::General {

class CoroutineHost {
public:
    CoroutineHost() = delete;

    // Runs the routine on the host (made on first use) at once to its first yield, then frame by frame
    // until it ends, across scene loads. A null routine raises ArgumentNullException "routine".
    static engine::Coroutine Start(engine::Routine routine);

    // The host component, on a hidden object in the persistent scene.
    class CoroutineHoster : public engine::Component {
    public:
        void Awake() override;
        // The host, created on first use (and again when an earlier one was destroyed).
        static CoroutineHoster* Instance();

    private:
        static inline engine::RunStatic<engine::Ref<CoroutineHoster>> _instance;
    };
};

} // namespace SharedSDK::Scripts::General

RT_TYPE_NAME(SharedSDK::Scripts::General::CoroutineHost, "SharedSDK.Scripts.General.CoroutineHost")
RT_TYPE_NAME(SharedSDK::Scripts::General::CoroutineHost::CoroutineHoster,
             "SharedSDK.Scripts.General.CoroutineHost.CoroutineHoster")
