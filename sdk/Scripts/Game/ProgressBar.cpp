/*
 * Moves an image's fill towards a target and raises the reward when it is full. Increment() only
 * raises and stores the target; Update() brings the fill after it frame by frame and calls
 * AwardPoints() on reaching maxWidth. Both stand still while the player is signed out, and canFill
 * blocks further steps and awards from the moment the bar is full until it starts over.
 */
#include "sdk/Scripts/Game/ProgressBar.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Game/GameHandler.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <algorithm>

namespace VantorSDK::Scripts::Game {

using FirebaseScripts::FirebaseManager;
using Logging::ULog;

namespace {
using AuthHandler = platform::backend::FirebaseAuth::Handler;
} // namespace

void ProgressBar::Awake() { slider = GetComponent<engine::Image>(); }

void ProgressBar::SetFill(float fill) {
    if (slider) slider->SetFillAmount(fill);
}

void ProgressBar::Start() { StartCoroutine(SubscribeWhenReady(engine::Ref<ProgressBar>(this))); }

engine::Routine ProgressBar::SubscribeWhenReady(engine::Ref<ProgressBar> self) {
    // Checks again on later frames, since the sign-in service can be asked for only once the
    // manager exists and is ready.
    while (!FirebaseManager::IsCreated() || !FirebaseManager::Instance()->IsReady()) {
        co_yield nullptr;
    }
    if (auto auth = FirebaseManager::Instance()->GetAuth()) {
        auth->StateChanged += AuthHandler::Member<&ProgressBar::OnAuthStateChanged>(self.Get());
        self->_subscribed = true;
    }
}

void ProgressBar::OnAuthStateChanged(platform::backend::FirebaseAuth*,
                                     const platform::backend::FirebaseAuth::EventArgs& args) {
    if (args.User)
        SignedIn();
    else
        SignedOut();
}

void ProgressBar::OnDestroy() {
    // Removes the handler only if it was added and the manager is still usable. The handler points
    // at this bar, so it must not stay registered after the bar is gone.
    if (!_subscribed || !FirebaseManager::IsCreated() || FirebaseManager::IsShuttingDown()) return;
    if (auto auth = FirebaseManager::Instance()->GetAuth())
        auth->StateChanged -= AuthHandler::Member<&ProgressBar::OnAuthStateChanged>(this);
}

void ProgressBar::OnEnable() {
    _instance = this;
    if (FirebaseManager::IsSignedIn())
        SignedIn();
    else
        SignedOut();
    maxWidth = 1;
    // Has to follow SignedOut(), which sets the fill to 0; this way a signed-out bar still shows
    // its stored progress.
    SetFill(engine::PlayerPrefs::GetFloat(kProgressPref, offset));
    if (Fill() >= 1) ResetBar();
    targetProgress = Fill();
}

// Stores the target and not the visible fill, so steps still being animated are kept.
void ProgressBar::OnDisable() { SaveProgress(); }

void ProgressBar::SignedIn() {
    engine::Console::Log("ProgressBar: Signed In");
    signedIn = true;
}

void ProgressBar::SignedOut() {
    engine::Console::Log("ProgressBar: Signed Out");
    signedIn = false;
    ResetBar();
    // The target stays at offset while the fill drops to 0, so after the next sign-in the bar
    // climbs from 0 to 0.24.
    SetFill(0);
}

void ProgressBar::ResetBar() {
    ULog::Log("ProgressBar: ResetBar()");
    targetProgress = offset;
    SetFill(offset);
}

void ProgressBar::SaveProgress() {
    engine::PlayerPrefs::SetFloat(kProgressPref, targetProgress);
    engine::PlayerPrefs::Save();
}

void ProgressBar::Update() {
    if (!signedIn) return;
    // The fill moves towards the target and stops on it: overshooting would fill the bar a step early.
    if (Fill() < targetProgress) SetFill(std::min(Fill() + speed * engine::Time::deltaTime(), targetProgress));
    if (Fill() >= maxWidth && canFill) {
        // Cleared before awarding, so a bar that stays full does not award again on the next
        // frame.
        canFill = false;
        AwardPoints();
    }
}

void ProgressBar::AwardPoints() {
    ULog::Log("ProgressBar: AwardPoints()");
    // Stored before the reward is raised, so a listener reading the preference finds the bar
    // already emptied.
    engine::PlayerPrefs::SetFloat(kProgressPref, offset);
    engine::PlayerPrefs::Save();
    PlatformGameManager::Raise<&PlatformGameManager::GameReward>();
    if (auto* handler = GameHandler::Instance()) {
        canPlay = handler->CanPlayAgain();
        if (!canPlay) return; // full until enabled again
    } else {
        canPlay = true;
    }
    ResetBar();
    canFill = true;
}

void ProgressBar::Increment() {
    engine::Console::Log("ProgressBar: Increment()");
    if (canPlay && canFill && signedIn) {
        // Two single-precision quotients, as the steps have always been counted.
        const float step = 1.0f / fillNumber;
        const float offsetStep = offset / fillNumber;
        // With the defaults a step is (1 - 0.24) / 35, about 0.0217.
        targetProgress += step - offsetStep;
        engine::PlayerPrefs::SetFloat(kProgressPref, targetProgress);
        engine::PlayerPrefs::Save();
        if (shine) shine->Animate();
        return;
    }
    if (!signedIn) ULog::Log("ProgressBar: Increment() => User not signed in");
    if (!canPlay) ULog::Log("ProgressBar: Increment() => User has maxed out");
    if (!canFill) ULog::Log("ProgressBar: Increment() => User cannot fill, wait for animation");
}

void ProgressBar::AddValue(float value) {
    ULog::Log(rt::Format("ProgressBar: AddValue({0})", value));
    // Neither checks sign-in nor writes the preference; the new target is stored by the next
    // Increment() or SaveProgress().
    targetProgress += value;
}

} // namespace VantorSDK::Scripts::Game
