/*
 * Builds a reduced overlay for tests and hands back direct pointers to its components.
 * MakeRewardDisplay registers small effect templates, then a template for the overlay itself, and
 * instantiates it at once; the builder writes each component it makes into a shared RewardDisplay,
 * which is returned as a copy. Building inside a template lets the fields be filled before the
 * components wake. The animators only rest or wait out a short state, so a test has to drive the
 * sequence by calling the event methods.
 */
#pragma once
// Test support: the reward display's components as a small overlay (the points display with its texts,
// counter and panel, the party-power panel, the level reward quote, the coin targets, the interface
// sounds and their channel) and the templates it creates (coin effects, tier texts, confetti). The
// animators have the states and parameters the components set, without clips: tests call the animation
// events themselves, in the order a panel's clips would.
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ScriptableObject.h"
#include "engine/Transform.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/UI/SoundEffectsChannel.h"
#include "sdk/Scripts/Game/LevelRewardQuote.h"
#include "sdk/Scripts/Game/PartyPower.h"
#include "sdk/Scripts/Game/PointsAnimation.h"
#include "sdk/Scripts/UI/Effects/CoinEffectTestSupport.h"
#include "sdk/Scripts/UI/SoundEffectsTestSupport.h"

#include <memory>
#include <string>
#include <utility>

namespace VantorSDK::Scripts::Game::testing {

// Borrowed pointers into the overlay's object tree, null until the builder has run. They own
// nothing and are usable only while the overlay exists.
struct RewardDisplay {
    engine::GameObject* root = nullptr;
    PointsAnimation* points = nullptr;
    PartyPower* party = nullptr;
    LevelRewardQuote* quote = nullptr;
    UI::TargetTracking::VantorCoinTarget* pointsTarget = nullptr;
    UI::TargetTracking::StreakCoinTarget* streakTarget = nullptr;
    UI::SoundEffects* sounds = nullptr;
};

// Defaults match the real overlay for the two flags: the counter starts off screen and the quote
// shows after the points.
struct RewardDisplayOptions {
    bool offScreen = true;
    bool showOnPointsEarned = true;
    // Used for both the points and the streak stream of all three tiers, so tiers can't be told
    // apart by their coins.
    UI::Effects::testing::StreamSettings coins{4, 0.1f, 0.25f, 0.05f};
};

namespace detail {
// The false keeps the child's local transform as created instead of preserving its world position
// under the new parent.
inline engine::GameObject* Child(const std::string& name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go;
}
inline engine::TextLabel* Text(const std::string& name, engine::Transform* parent) {
    return Child(name, parent)->AddComponent<engine::TextLabel>();
}
// One layer whose idle state plays through in 0.1 s, and a state per trigger that returns to it.
inline engine::Animator* Animator(engine::GameObject* go, std::initializer_list<const char*> triggers = {}) {
    // Called without triggers it gives just the idle state, which is what the counter, shine,
    // party-power and quote animators get. Their parameters then drive no visible change.
    auto* animator = go->AddComponent<engine::Animator>();
    int base = animator->AddLayer("Base Layer");
    animator->AddState(base, "Idle", {}, 0.1f);
    for (const char* trigger : triggers) {
        // Half a second whatever the trigger, so these states don't reflect the length of the real
        // panel clips.
        animator->AddState(base, trigger, {}, 0.5f);
        animator->AddTransition(base, "", trigger, trigger);
        animator->AddTransition(base, trigger, "Idle");
    }
    return animator;
}
} // namespace detail

// Registers the templates and instantiates the overlay (its objects wake once it is built).
inline RewardDisplay MakeRewardDisplay(RewardDisplayOptions options = {}) {
    using detail::Child;
    using detail::Text;
    // The names built here are spelled out again where the points display gets its prefabs, so
    // both places have to change together.
    for (int tier = 1; tier <= 3; ++tier) {
        UI::Effects::testing::RegisterRewardAnimationTemplate("Test/Tier" + std::to_string(tier) + "Coins", options.coins,
                                                              options.coins);
        // Captures the tier by value, because the lambda runs after the loop has ended.
        engine::Prefab::Register("Test/Tier" + std::to_string(tier) + "Text", [tier](engine::Transform* parent) {
            return Child("Tier " + std::to_string(tier) + " text", parent);
        });
    }
    // Confetti and burst are bare objects without particles. They don't remove themselves, so a
    // test can still find them after they are created.
    engine::Prefab::Register("Test/Confetti", [](engine::Transform* parent) { return Child("Confetti", parent); });
    engine::Prefab::Register("Test/Burst", [](engine::Transform* parent) { return Child("Burst", parent); });
    // Shared ownership because the registered builder outlives this call; a reference to a local
    // would dangle if the template were instantiated again. The options are copied into the lambda
    // for the same reason.
    auto built = std::make_shared<RewardDisplay>();
    engine::Prefab::Register("Test/RewardDisplay", [built, options](engine::Transform* parent) {
        // Instantiating the template a second time overwrites this same struct, while the copy
        // already returned keeps pointing at the first overlay.
        RewardDisplay& display = *built;
        auto* root = Child(PointsAnimation::kGameCanvasName, parent);
        display.root = root;

        auto* pointsObject = Child("PointsAnimation", root->transform());
        auto* points = pointsObject->AddComponent<PointsAnimation>();
        display.points = points;
        points->Canvas = root;
        points->ownAnimator = detail::Animator(pointsObject, {PointsAnimation::kPointsPanelAppear, PointsAnimation::kAppearDefault,
                                                              PointsAnimation::kAppearMultiplier});
        points->soundFxChannel = engine::ScriptableObject::CreateInstance<Channels::SoundEffectsChannel>();
        auto* total = Child("TotalPoints", pointsObject->transform());
        // Not switched on again by the builder, so the counter below it starts inactive, as in the
        // real overlay.
        total->SetActive(false);
        points->TotalPointsUI = total;
        points->TotalPointsAnim = detail::Animator(total);
        auto* counter = Child("Counter", total->transform());
        points->NumPoints = counter->AddComponent<engine::TextLabel>();
        points->PointEffectsAnim = detail::Animator(Child("Shine", counter->transform()));
        points->TextUI = Child("TextUI", total->transform())->transform();
        auto* target = counter->AddComponent<UI::TargetTracking::VantorCoinTarget>();
        // Set while the parent is still inactive, so the target has its effect before it can wake.
        target->scaleOnEventEffect = counter->AddComponent<Scripts::Effects::ScaleOnEventEffect>();
        display.pointsTarget = target;
        auto* panel = Child("PopupPanel", pointsObject->transform());
        // No clip grows the panel here, so it keeps scale 0 unless a component or the test changes
        // it.
        panel->transform()->SetLocalScale({0, 0, 1});
        points->PopupPanel = panel->transform();
        auto* shown = Child("PointsDisplay", panel->transform());
        points->PointsDisplay = shown;
        auto* slots = Child("Slots", shown->transform());
        points->PointsEarned_Slots = slots;
        // Four labels where the real overlay has three, with the points label again in second
        // place.
        for (const char* reel : {"Reel 1", "Text - Points Earned", "Reel 2", "Reel 3"}) Text(reel, slots->transform());
        points->PreMultiplierPointsEarned = Text("Pre", shown->transform());
        points->PostMultiplierPointsEarned = Text("Post", shown->transform());
        auto* multiplier = Child("MultiplierUI", panel->transform());
        points->MultiplierUI = multiplier;
        points->MultiplierText = Text("Multiplier", multiplier->transform());
        points->PointsEarned = Text("PointsEarned", pointsObject->transform());
        points->ParticleSpawnPoint = Child("ParticleSpawnPoint", panel->transform())->transform();
        points->RewardTier1Explosion = engine::Prefab("Test/Tier1Coins");
        points->RewardTier2Explosion = engine::Prefab("Test/Tier2Coins");
        points->RewardTier3Explosion = engine::Prefab("Test/Tier3Coins");
        points->RewardTier1Text = engine::Prefab("Test/Tier1Text");
        points->RewardTier2Text = engine::Prefab("Test/Tier2Text");
        points->RewardTier3Text = engine::Prefab("Test/Tier3Text");
        points->RewardTier3Confetti = engine::Prefab("Test/Confetti");
        points->OffScreen = options.offScreen;

        auto* partyObject = Child("PartyPower", root->transform());
        auto* party = partyObject->AddComponent<PartyPower>();
        display.party = party;
        // On the same object as PartyPower, but without clips: nothing counts down or releases the
        // points until the test calls those events.
        party->PartyPowerAnimator = detail::Animator(partyObject);
        party->PartyPowerText = Text("Count", partyObject->transform());
        party->Icon = Child("Icon", partyObject->transform());
        party->Explosion = engine::Prefab("Test/Burst");

        auto* quoteObject = Child("LevelRewardQuote", root->transform());
        auto* quote = quoteObject->AddComponent<LevelRewardQuote>();
        display.quote = quote;
        quote->_Animator = detail::Animator(quoteObject);
        auto* container = Child("Container", quoteObject->transform());
        container->transform()->SetLocalScale({0, 1, 1});
        quote->_container = container->transform();
        quote->_QuoteAmount = Text("Amount", container->transform());
        // ShowOnSceneLoad keeps the component's default here, whereas the real overlay sets it to
        // false.
        quote->ShowOnPointsEarned = options.showOnPointsEarned;

        display.streakTarget = Child("Streak", root->transform())->AddComponent<UI::TargetTracking::StreakCoinTarget>();

        auto* soundObject = Child("Sounds", root->transform());
        // Comes before SoundEffects, in the same order as the real overlay.
        soundObject->AddComponent<engine::AudioSource>();
        auto* sounds = soundObject->AddComponent<UI::SoundEffects>();
        // Pairs the address of each clip field with a name. Only the first entry spells out
        // std::pair: it fixes the list's element type, which the braces after it convert to. The
        // names all differ, so a test can tell from the clip which sound was asked for.
        for (auto [field, name] :
             {std::pair{&sounds->gameRewardPanelAppear, "panel"}, {&sounds->tick, "tick"}, {&sounds->applyMultiplier, "multiply"},
              {&sounds->confettiExplosion, "confetti"}, {&sounds->partyPowerPanelAppear, "party"},
              {&sounds->partyPowerExplosion, "burst"}})
            *field = engine::AudioClip::Create(name);
        display.sounds = sounds;
        return root;
    });
    // Runs the builder before returning, so the struct copied on the next line is already filled.
    // The overlay isn't marked to survive scene loads, unlike the one from CreateRewardDisplay.
    engine::Object::Instantiate(engine::Prefab("Test/RewardDisplay"));
    return *built;
}

} // namespace VantorSDK::Scripts::Game::testing
