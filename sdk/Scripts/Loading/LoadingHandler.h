#pragma once
// The loading scene's conductor: every change between the dashboard and the game passes through it. It
// covers the screen with clouds, waits for the backend connection on the very first pass, has the
// scene being left unloaded and the next one loaded through the navigation package's messages and
// loaders, starts the advert before a game once the game scene has loaded, and removes the loading
// scene when the next scene is ready.
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Memory.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "platform/navigation/GameEventMessage.h"
#include "platform/navigation/SceneLoader.h"
#include "platform/navigation/View.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/LoadingScreenEvents.h"

#include <string>

namespace VantorSDK::Scripts::Dashboard {
class PlayHandler;
}
namespace VantorSDK::Scripts::FirebaseScripts {
class FirebaseManager;
}

namespace VantorSDK::Scripts::Loading {

class LoadingHandler : public engine::Component, public LoadingScreenEvents {
public:
    static constexpr const char* kCloudIn = "Animation - Cloud In - Legacy";
    static constexpr const char* kCloudOut = "Animation - Cloud Out - Legacy";

    // Editor references.
    engine::Ref<platform::navigation::SceneLoader> GameLoader;
    engine::Ref<platform::navigation::SceneLoader> DashboardLoader;
    engine::Ref<Dashboard::PlayHandler> playHandler;
    engine::Ref<engine::GameObject> Background;
    engine::Ref<engine::Animation> CloudAnimation;
    engine::Ref<platform::navigation::View> view;
    bool _delayIsAfterTransitionIn = false;
    // (transition in, first load)
    rt::Event<bool, bool> LoadingScreenTransition;

    // Static state, kept for the whole run.
    static bool FirstLoad() { return _firstLoad; }
    static bool HasFinishedFirstLoad() { return !_firstLoad; }
    // Test seam: the first loading pass is over.
    static void FinishFirstLoadForTesting() { *_firstLoad = false; }
    static const std::string& DestinationScene() { return _destinationScene; }
    // OnLoadingScreenTransitionOut is LoadingScreenEvents'.

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void StartPlay();
    void AllowGameToStart();
    void AdWasDismissed();
    void OnMessage(platform::navigation::GameEventMessage message);
    void FreeResources();
    void CloudsIn(bool firstLoad);
    void CloudsOut(bool firstLoad);
    void DashboardSceneLoaded();

private:
    static engine::Routine StartRoutine(engine::Ref<LoadingHandler> self);
    static engine::Routine StartLoading(engine::Ref<LoadingHandler> self, std::string scene);
    static engine::Routine HideLoadingScreen(engine::Ref<LoadingHandler> self);
    static void OnLowMemory();
    static void OnGCModeChanged(engine::GarbageCollector::Mode mode);

    engine::Ref<FirebaseScripts::FirebaseManager> _firebaseManager;

    static inline engine::RunStatic<bool> _firstLoad{true};
    static inline engine::RunStatic<std::string> _destinationScene;
};

} // namespace VantorSDK::Scripts::Loading

RT_TYPE_NAME(VantorSDK::Scripts::Loading::LoadingHandler, "VantorSDK.Scripts.Loading.LoadingHandler")
