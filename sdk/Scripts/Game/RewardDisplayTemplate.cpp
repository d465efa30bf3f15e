/*
 * Builds the reward overlay entirely in code and registers it, with the effects it spawns, as
 * named prefab templates. RegisterRewardDisplayTemplates must run first; CreateRewardDisplay then
 * instantiates the overlay by name, which runs BuildOverlay. The animator helpers give each
 * component its states, clips and timed events, and those events drive the sequence from one step
 * to the next. Components with fields to fill mostly sit on inactive objects until the whole tree
 * exists, then wake together. Effects are referred to by prefab name, so registration and lookup
 * have to produce identical strings, and sounds come from one map shared by the run.
 */
#include "sdk/Scripts/Game/RewardDisplayTemplate.h"

#include "engine/AnimationClip.h"
#include "engine/AnimationCurve.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RunStatic.h"
#include "engine/ScriptableObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Game/LevelRewardQuote.h"
#include "sdk/Scripts/Game/PartyPower.h"
#include "sdk/Scripts/Game/PointsAnimation.h"
#include "sdk/Scripts/Game/SlideAnimation.h"
#include "sdk/Scripts/UI/Effects/ParticleAttractionAnimation.h"
#include "sdk/Scripts/UI/Effects/RewardAnimation.h"
#include "sdk/Scripts/UI/ScaleOnEventEffect.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/SoundEffectsChannel.h"
#include "sdk/Scripts/UI/TargetTracking/StreakCoinTarget.h"
#include "sdk/Scripts/UI/TargetTracking/VantorCoinTarget.h"

#include <array>
#include <map>
#include <string>

namespace VantorSDK::Scripts::Game {

namespace {
// The overlay's sounds, one of each name per run: every copy of the overlay plays the same clips, and
// a clip made per copy would outlive it.
engine::RunStatic<std::map<std::string, engine::Ref<engine::AudioClip>>> g_sounds;
// Looks the clip up by name and makes it on the first request: operator[] inserts an empty Ref for
// an unknown name, which the null test then fills. The map keeps the reference, so callers get a
// plain pointer they don't own.
engine::AudioClip* Sound(const std::string& name) {
    auto& sound = (*g_sounds)[name];
    if (!sound) sound = engine::AudioClip::Create(name);
    return sound.Get();
}

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Animator;
using engine::GameObject;
using engine::Keyframe;
using engine::Transform;
using VantorSDK::Scripts::Game::LevelRewardQuote;
using VantorSDK::Scripts::Game::PartyPower;
using VantorSDK::Scripts::Game::PointsAnimation;
using VantorSDK::Scripts::Game::SlideAnimation;
using VantorSDK::Scripts::UI::Effects::ParticleAttractionAnimation;
using VantorSDK::Scripts::UI::Effects::RewardAnimation;

// One coin tier: coins of each stream, and how long the balance counts up (the effect's IncrementSpeed).
struct Tier {
    // Shown by TierText, while the other three fields go to CoinEffect.
    const char* text;
    int pointsCoins;
    int streakCoins;
    float countUpSeconds;
};
// Indexed by tier - 1, as tiers count from 1: tier 2 reads entry 1, "Great!", with 14 points
// coins, 6 streak coins and a 0.9 s count.
constexpr std::array<Tier, 3> kTiers = {{{"Nice!", 8, 4, 0.6f}, {"Great!", 14, 6, 0.9f}, {"Amazing!", 20, 10, 1.2f}}};

// Used both to register a template and to refer to it, which keeps the two names in step: tier 2
// with "Text" gives "Prefabs/Reward Tier 2 Text".
std::string TierName(int tier, const char* what) { return "Prefabs/Reward Tier " + std::to_string(tier) + " " + what; }
constexpr const char* kConfetti = "Prefabs/Reward Tier 3 Confetti";
constexpr const char* kPartyPowerBurst = "Prefabs/Party Power Burst";

// The position is local to the parent, so a child placed here moves and scales with it.
GameObject* Child(const std::string& name, Transform* parent, engine::Vector3 position = {0, 0, 0}) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

// With no text given the label is left as the component creates it, for its owner to fill later.
engine::TextLabel* Text(const std::string& name, Transform* parent, const std::string& text = {}) {
    auto* label = Child(name, parent)->AddComponent<engine::TextLabel>();
    if (!text.empty()) label->SetText(text);
    return label;
}

// A scale curve on both axes of the object at path: keys of (time, scale).
void ScaleCurve(AnimationClip* clip, const std::string& path, std::vector<Keyframe> keys) {
    // The keys are copied for x and moved for y, so the y curve has to come second; the other way
    // round, x would get an emptied list.
    clip->SetCurve(path, AnimatedProperty::LocalScaleX, AnimationCurve(keys));
    clip->SetCurve(path, AnimatedProperty::LocalScaleY, AnimationCurve(std::move(keys)));
}

// A state that rests: it plays through once in a moment and stays, so nothing reads it as playing.
void Rest(Animator* animator, int layer, const std::string& name) { animator->AddState(layer, name, {}, 0.1f, false); }

// An object that slides in and out on the bool "Slide" by its local y.
void SlideOnBool(Animator* animator, const std::string& name, float offScreenY) {
    // With offScreenY at 300 the object drops from y 300 to 0 in half a second and returns the
    // same way; with -400 it rises from below. Both clips use the empty path, so they move the
    // animator's own object, and their end values meet at 0 to leave no jump between sliding in
    // and sliding out.
    int base = animator->AddLayer("Base Layer");
    auto* in = AnimationClip::Create(name + " - Slide In", 0.5f);
    in->SetCurve("", AnimatedProperty::LocalPositionY, AnimationCurve::EaseInOut(0, offScreenY, 0.5f, 0));
    auto* out = AnimationClip::Create(name + " - Slide Out", 0.5f);
    out->SetCurve("", AnimatedProperty::LocalPositionY, AnimationCurve::EaseInOut(0, 0, 0.5f, offScreenY));
    Rest(animator, base, "Off Screen");
    animator->AddState(base, "Slide In", {in});
    Rest(animator, base, "On Screen");
    animator->AddState(base, "Slide Out", {out});
    const Animator::Condition slide{"Slide", Animator::Condition::If};
    const Animator::Condition noSlide{"Slide", Animator::Condition::IfNot};
    animator->AddTransition(base, "Off Screen", "Slide In", {slide});
    // Lets an object on its way out turn back as soon as "Slide" is set again, without first
    // reaching "Off Screen".
    animator->AddTransition(base, "Slide Out", "Slide In", {slide});
    animator->AddTransition(base, "Slide In", "On Screen", {}, true);
    animator->AddTransition(base, "On Screen", "Slide Out", {noSlide});
    animator->AddTransition(base, "Slide In", "Slide Out", {noSlide}, true);
    animator->AddTransition(base, "Slide Out", "Off Screen", {}, true);
}

// The points panel's animator: a resting state and one appear state per trigger. The appear clips
// grow the panel, show the points, tick through the slot reels, apply the multiplier (its own clip
// only), start the coins, and shrink the panel away before their end calls OnPanelAnimationDone.
void PointsPanelAnimator(Animator* animator) {
    // The clips address the panel by the path "PopupPanel" and the component by event names, so
    // renaming that child or a handler has to be matched here.
    int base = animator->AddLayer("Base Layer");
    Rest(animator, base, "Idle");
    struct Appear {
        const char* trigger;
        float length;
        bool points;
        bool multiplier;
    };
    // The points-only variant has neither ticks nor coins, which is why it is the shortest. The
    // multiplier variant runs 0.2 s longer than the default one, the same amount by which its
    // coins start later.
    const Appear appears[] = {{PointsAnimation::kAppearMultiplier, 3.2f, true, true},
                              {PointsAnimation::kAppearDefault, 3.0f, true, false},
                              {PointsAnimation::kPointsPanelAppear, 2.5f, false, false}};
    for (const auto& appear : appears) {
        auto* clip = AnimationClip::Create(appear.trigger, appear.length);
        // Grows for 0.25 s, holds at full size, and shrinks over the last 0.3 s. For the 3.2 s
        // clip the hold lasts until 2.9 s. The clip has to stay longer than 0.55 s or the keys
        // would fall out of order.
        ScaleCurve(clip, "PopupPanel", {{0, 0}, {0.25f, 1}, {appear.length - 0.3f, 1}, {appear.length, 0}});
        clip->AddEvent({0.1f, "TogglePointsShow", 0, 1});
        if (appear.points) {
            for (float tick : {0.4f, 0.6f, 0.8f}) clip->AddEvent({tick, "PlayTickSound"});
            if (appear.multiplier) clip->AddEvent({1.1f, "PlayApplyMultiplierSound"});
            // The multiplier sound takes the 1.1 s mark in its variant, so the coins wait until
            // 1.3 s. Both times fall within the hold, when the panel is at full scale.
            clip->AddEvent({appear.multiplier ? 1.3f : 1.1f, "PlayExplosionAnimation"});
        }
        // Hides the points 0.05 s before the end, while the panel is still shrinking, so that this
        // event comes ahead of OnPanelAnimationDone.
        clip->AddEvent({appear.length - 0.05f, "TogglePointsShow", 0, 0});
        clip->AddEvent({appear.length, "OnPanelAnimationDone"});
        animator->AddState(base, appear.trigger, {clip});
        // One string names the clip, the state and the trigger, so the component only needs the
        // trigger constant to choose a variant.
        animator->AddTransition(base, "Idle", appear.trigger, std::string(appear.trigger));
        animator->AddTransition(base, appear.trigger, "Idle");
    }
}

// The party-power panel: "Show" plays the pop-in with the tick-down burst at half a second, releases
// the points, and rests until "Show" clears; "ShowNone" is declared for the unchanged variant.
void PartyPowerAnimator(Animator* animator) {
    // The events follow a fixed order: the panel is marked visible at 0, the count drops at 0.5 s,
    // the popup part ends at 1.0 s, and the points are released at 1.2 s. The points therefore
    // start 0.4 s before this clip reports its own end at 1.6 s.
    int base = animator->AddLayer("Base Layer");
    auto* show = AnimationClip::Create("Party Power - Show", 1.6f);
    ScaleCurve(show, "Panel", {{0, 0}, {0.25f, 1}});
    show->AddEvent({0, "SetIsVisible"});
    show->AddEvent({0.5f, "DeductPartyPower"});
    show->AddEvent({1.0f, "PartyPowerPopupAnimationDone"});
    show->AddEvent({1.2f, "ShowPoints"});
    show->AddEvent({1.6f, "PartyPowerAnimationDone"});
    auto* hide = AnimationClip::Create("Party Power - Hide", 0.25f);
    ScaleCurve(hide, "Panel", {{0, 1}, {0.25f, 0}});
    // Sent when the scale has reached 0, so the panel is marked hidden only after it has shrunk
    // away.
    hide->AddEvent({0.25f, "SetIsHidden"});
    Rest(animator, base, "Hidden");
    animator->AddState(base, "Show", {show});
    Rest(animator, base, "Shown");
    animator->AddState(base, "Hide", {hide});
    // No transition tests this bool, so setting it leaves the panel in its current state.
    animator->AddParameter(PartyPower::kShowNoneParameter, Animator::ParameterType::Bool);
    animator->AddTransition(base, "Hidden", "Show", {{PartyPower::kShowParameter, Animator::Condition::If}});
    animator->AddTransition(base, "Show", "Shown", {}, true);
    // Hiding starts only from "Shown". If the show parameter is cleared while the clip runs, the
    // clip still plays to its end and sends its events before the panel goes away.
    animator->AddTransition(base, "Shown", "Hide", {{PartyPower::kShowParameter, Animator::Condition::IfNot}});
    animator->AddTransition(base, "Hide", "Hidden", {}, true);
}

// The quote: "Appear" 1 grows the container's width and calls OnAppearAnimationDone at the end; 0
// shrinks it away.
void QuoteAnimator(Animator* animator) {
    // Only the x scale is animated, so the container opens sideways at its full height.
    int base = animator->AddLayer("Base Layer");
    auto* appear = AnimationClip::Create("Level Reward Quote - Appear", 0.35f);
    appear->SetCurve("Container", AnimatedProperty::LocalScaleX, AnimationCurve::EaseInOut(0, 0, 0.35f, 1));
    appear->AddEvent({0.35f, "OnAppearAnimationDone"});
    auto* disappear = AnimationClip::Create("Level Reward Quote - Disappear", 0.25f);
    disappear->SetCurve("Container", AnimatedProperty::LocalScaleX, AnimationCurve::EaseInOut(0, 1, 0.25f, 0));
    Rest(animator, base, "Hidden");
    animator->AddState(base, "Appear", {appear});
    Rest(animator, base, "Visible");
    animator->AddState(base, "Disappear", {disappear});
    // The parameter is compared as a number, and a value other than 0 or 1 matches neither
    // condition, leaving the quote where it is.
    const Animator::Condition shown{LevelRewardQuote::kAppearParameter, Animator::Condition::Equals, 1};
    const Animator::Condition hidden{LevelRewardQuote::kAppearParameter, Animator::Condition::Equals, 0};
    animator->AddTransition(base, "Hidden", "Appear", {shown});
    animator->AddTransition(base, "Disappear", "Appear", {shown});
    animator->AddTransition(base, "Appear", "Visible", {}, true);
    animator->AddTransition(base, "Visible", "Disappear", {hidden});
    // Unlike the party-power panel, the quote can turn back while it is still growing. The event
    // at 0.35 s is then not reached, so OnAppearAnimationDone can't be counted on for each
    // appearance.
    animator->AddTransition(base, "Appear", "Disappear", {hidden});
    animator->AddTransition(base, "Disappear", "Hidden", {}, true);
}

// The counter's shine while the balance counts: a looping pulse on the bool "Shine".
void ShineAnimator(Animator* animator) {
    int base = animator->AddLayer("Base Layer");
    auto* pulse = AnimationClip::Create("Counter - Shine", 0.6f, true);
    // Starts and ends at scale 1, so the loop has no visible seam; the peak of 1.1 comes halfway,
    // at 0.3 s.
    ScaleCurve(pulse, "", {{0, 1}, {0.3f, 1.1f}, {0.6f, 1}});
    Rest(animator, base, "Dull");
    animator->AddState(base, "Shining", {pulse});
    animator->AddTransition(base, "Dull", "Shining", {{PointsAnimation::kShine, Animator::Condition::If}});
    animator->AddTransition(base, "Shining", "Dull", {{PointsAnimation::kShine, Animator::Condition::IfNot}});
}

// A burst of particles that plays once and removes its object when the last one has died.
GameObject* Burst(const std::string& name, Transform* parent, int count, float lifetime) {
    // With no continuous emission, the single burst at time 0 gives exactly the requested count,
    // and those particles all expire after the given lifetime. Looping has to stay off, since the
    // object is destroyed when the system stops. Unscaled time keeps the burst moving while the
    // game's time scale is 0.
    auto* go = Child(name, parent);
    auto* system = go->AddComponent<engine::ParticleSystem>();
    system->main.loop = false;
    system->main.duration = lifetime;
    system->main.startLifetime = lifetime;
    system->main.startSpeed = 3;
    system->main.useUnscaledTime = true;
    system->main.stopAction = engine::ParticleSystemStopAction::Destroy;
    system->emission.rateOverTime = 0;
    system->emission.bursts = {{0, count}};
    return go;
}

// One stream of coins: born at once where the effect is, held until released towards the target.
ParticleAttractionAnimation* Stream(const std::string& name, Transform* parent, int coins) {
    // The coins have no speed of their own, so they rest at the emitter until the attraction
    // component moves them. The particle limit equals the burst, which keeps the number in flight
    // at the tier's count.
    auto* go = Child(name, parent);
    auto* system = go->AddComponent<engine::ParticleSystem>();
    system->main.loop = false;
    system->main.duration = 1;
    // Far longer than the 0.25 s wait and 0.6 s flight, so that coins end by arriving and not by
    // age. Coins not released within 30 seconds would die where they are.
    system->main.startLifetime = 30;
    system->main.startSpeed = 0;
    system->main.maxParticles = coins;
    system->main.simulationSpace = engine::ParticleSystemSimulationSpace::Local;
    system->emission.rateOverTime = 0;
    system->emission.bursts = {{0, coins}};
    system->textureSheetAnimation.enabled = true;
    auto* stream = go->AddComponent<ParticleAttractionAnimation>();
    stream->ownParticleSystem = system;
    stream->timeBeforeParticleAttraction = 0.25f;
    stream->durationOfAttraction = 0.6f;
    stream->delay = 0.05f;
    stream->killDistanceThreshold = 0.001f;
    stream->SetEaseInEaseOut();
    stream->useUnscaledTime = true;
    return stream;
}

// The tier has to be 1 to 3, because the table is indexed without a check. Tier 3 gives streams of
// 20 and 10 coins and a count of 1.2 s.
GameObject* CoinEffect(int tier, Transform* parent) {
    const Tier& settings = kTiers[tier - 1];
    auto* go = Child("Reward Tier " + std::to_string(tier) + " Explosion", parent);
    auto* effect = go->AddComponent<RewardAnimation>();
    effect->vantorPointAnimation = Stream("Vantor Point Coins", go->transform(), settings.pointsCoins);
    effect->streakPointAnimation = Stream("Streak Point Coins", go->transform(), settings.streakCoins);
    effect->IncrementSpeed = settings.countUpSeconds;
    effect->ExplosionSound = Sound("coinExplosion");
    effect->IncrementSound = Sound("coinIncrement");
    // Comes last because the component is added before its streams, sounds and count-up time are
    // set.
    effect->Bind();
    return go;
}

// Takes a tier from 1 to 3. The removal is scheduled here, so whoever creates the text doesn't
// have to clean it up, but mustn't keep the pointer beyond those two seconds.
GameObject* TierText(int tier, Transform* parent) {
    auto* label = Text("Reward Tier " + std::to_string(tier) + " Text", parent, kTiers[tier - 1].text);
    engine::Object::Destroy(label->gameObject(), 2.0f); // its celebration plays for two seconds
    return label->gameObject();
}

// Each component's object is switched off before the component is added wherever its fields must
// be complete on waking. The loop at the end switches these objects on together. A new component
// with such fields should follow the same order.
GameObject* BuildOverlay(Transform* parent) {
    auto* root = Child(PointsAnimation::kGameCanvasName, parent);
    auto* rootTransform = root->transform();

    // Interface sounds of the overlay.
    auto* soundObject = Child("Sound Effects", rootTransform);
    // Added ahead of SoundEffects, so the source is already on the object when that component
    // arrives.
    soundObject->AddComponent<engine::AudioSource>();
    auto* sounds = soundObject->AddComponent<VantorSDK::Scripts::UI::SoundEffects>();
    sounds->gameRewardPanelAppear = Sound("gameRewardPanelAppear");
    sounds->tick = Sound("tick");
    sounds->applyMultiplier = Sound("applyMultiplier");
    sounds->confettiExplosion = Sound("confettiExplosion");
    sounds->partyPowerPanelAppear = Sound("partyPowerPanelAppear");
    sounds->partyPowerExplosion = Sound("partyPowerExplosion");

    // The points display. Its object holds the panel's animator; the counter lives off screen.
    auto* pointsObject = Child("Points Animation", rootTransform);
    pointsObject->SetActive(false); // fields in place before it wakes
    auto* points = pointsObject->AddComponent<PointsAnimation>();
    points->Canvas = root;
    // Sits on the same object as PointsAnimation, whose methods the clip events name, and above
    // "PopupPanel", which the clip paths start from.
    auto* panelAnimator = pointsObject->AddComponent<Animator>();
    PointsPanelAnimator(panelAnimator);
    points->ownAnimator = panelAnimator;
    points->soundFxChannel = engine::ScriptableObject::CreateInstance<VantorSDK::Scripts::Channels::SoundEffectsChannel>();

    // Used for both the starting position and the slide clips. If the two differed, the counter
    // would jump at its first slide.
    constexpr float kOffScreenY = 300;
    auto* total = Child("Total Points", pointsObject->transform(), {0, kOffScreenY, 0});
    // Missing from the list switched on at the end, so the counter stays off after the build until
    // something activates it through TotalPointsUI.
    total->SetActive(false);
    points->TotalPointsUI = total;
    auto* totalAnimator = total->AddComponent<Animator>();
    SlideOnBool(totalAnimator, "Total Points", kOffScreenY);
    points->TotalPointsAnim = totalAnimator;
    auto* counter = Child("Counter", total->transform());
    points->NumPoints = counter->AddComponent<engine::TextLabel>();
    // Switched off while the coin target gets its effect. Switching it back on only sets its own
    // flag: its parent is inactive, so the counter becomes active together with "Total Points".
    counter->SetActive(false);
    auto* pointsTarget = counter->AddComponent<VantorSDK::Scripts::UI::TargetTracking::VantorCoinTarget>();
    pointsTarget->scaleOnEventEffect = counter->AddComponent<VantorSDK::Scripts::Effects::ScaleOnEventEffect>();
    counter->SetActive(true);
    // A separate child, so the looping pulse scales this object and leaves the counter's own scale
    // alone.
    auto* shine = Child("Counter Shine", counter->transform());
    auto* shineAnimator = shine->AddComponent<Animator>();
    ShineAnimator(shineAnimator);
    points->PointEffectsAnim = shineAnimator;
    points->TextUI = Child("Tier Text", total->transform(), {0, -60, 0})->transform();

    auto* panel = Child("PopupPanel", pointsObject->transform());
    // Matches the first key of the appear clips, so the panel is invisible before its first
    // appearance. The curves leave z alone, hence the 1.
    panel->transform()->SetLocalScale({0, 0, 1});
    points->PopupPanel = panel->transform();
    auto* shown = Child("Points Display", panel->transform());
    points->PointsDisplay = shown;
    auto* slots = Child("Points Earned Slots", shown->transform());
    points->PointsEarned_Slots = slots;
    for (const char* reel : {"Text - Reel 1", "Text - Points Earned", "Text - Reel 2"}) Text(reel, slots->transform());
    points->PreMultiplierPointsEarned = Text("Pre Multiplier Points", shown->transform());
    points->PostMultiplierPointsEarned = Text("Post Multiplier Points", shown->transform());
    // A sibling of "Points Display", so switching the points off doesn't switch the multiplier off
    // with them.
    auto* multiplier = Child("Multiplier", panel->transform());
    points->MultiplierUI = multiplier;
    points->MultiplierText = Text("Multiplier Text", multiplier->transform());
    // Attached to the outer object, which keeps this label free of the panel's scaling.
    points->PointsEarned = Text("Points Earned", pointsObject->transform());
    // Inherits the panel's scale: the full offset of 120 below the centre applies only during the
    // hold, which is when the coins start.
    points->ParticleSpawnPoint = Child("Particle Spawn Point", panel->transform(), {0, -120, 0})->transform();
    // These hold names, not objects; each must equal a name registered in
    // RegisterRewardDisplayTemplates.
    points->RewardTier1Explosion = engine::Prefab(TierName(1, "Explosion"));
    points->RewardTier2Explosion = engine::Prefab(TierName(2, "Explosion"));
    points->RewardTier3Explosion = engine::Prefab(TierName(3, "Explosion"));
    points->RewardTier1Text = engine::Prefab(TierName(1, "Text"));
    points->RewardTier2Text = engine::Prefab(TierName(2, "Text"));
    points->RewardTier3Text = engine::Prefab(TierName(3, "Text"));
    points->RewardTier3Confetti = engine::Prefab(kConfetti);
    points->AnimationTime = 0.6f;
    points->OffScreen = true;

    // The party-power panel, above the points.
    auto* partyObject = Child("Party Power", rootTransform, {0, 200, 0});
    partyObject->SetActive(false);
    auto* party = partyObject->AddComponent<PartyPower>();
    auto* partyAnimator = partyObject->AddComponent<Animator>();
    PartyPowerAnimator(partyAnimator);
    party->PartyPowerAnimator = partyAnimator;
    // The show and hide clips find this child by the path "Panel". It starts at scale 0, where the
    // show clip begins.
    auto* partyPanel = Child("Panel", partyObject->transform());
    partyPanel->transform()->SetLocalScale({0, 0, 1});
    party->PartyPowerText = Text("Party Power Text", partyPanel->transform());
    party->Icon = Child("Icon", partyPanel->transform(), {-80, 0, 0});
    party->Explosion = engine::Prefab(kPartyPowerBurst);

    // The level reward quote; its slider sits beside the party-power panel or in its place.
    auto* quoteObject = Child("Level Reward Quote", rootTransform, {0, -240, 0});
    quoteObject->SetActive(false);
    auto* quote = quoteObject->AddComponent<LevelRewardQuote>();
    auto* quoteAnimator = quoteObject->AddComponent<Animator>();
    QuoteAnimator(quoteAnimator);
    quote->_Animator = quoteAnimator;
    auto* container = Child("Container", quoteObject->transform());
    // Zero width at full height, the same pose the appear clip starts from; the clips find this
    // object by the path "Container".
    container->transform()->SetLocalScale({0, 1, 1});
    quote->_container = container->transform();
    quote->_QuoteAmount = Text("Quote Amount", container->transform());
    quote->ShowOnPointsEarned = true;
    // The overlay comes with the level, not with a scene load: the quote is due after the points.
    quote->ShowOnSceneLoad = false;

    auto* sliderObject = Child("Level Reward Slider", rootTransform);
    sliderObject->SetActive(false);
    auto* slider = sliderObject->AddComponent<SlideAnimation>();
    auto* sliderAnimator = sliderObject->AddComponent<Animator>();
    SlideOnBool(sliderAnimator, "Level Reward Slider", -400);
    slider->slideAnimator = sliderAnimator;
    // Both markers hang from the root and not from the slider, so they stay put while it moves.
    // The second, at y 200, is exactly where the party-power panel stands; the first is 80 lower.
    slider->partyPowerVisibleLocation = Child("Slider Beside Party Power", rootTransform, {0, 120, 0})->transform();
    slider->partyPowerNotVisibleLocation = Child("Slider In Place Of Party Power", rootTransform, {0, 200, 0})->transform();

    // The streak counter the streak coins fly to.
    auto* streak = Child("Streak Counter", rootTransform, {160, 260, 0});
    streak->SetActive(false);
    streak->AddComponent<VantorSDK::Scripts::UI::TargetTracking::StreakCoinTarget>();

    // By now the whole tree exists and the fields are filled, so a component that looks for
    // another one on waking can find it. They wake in the order listed, the points display first.
    for (auto* go : {pointsObject, partyObject, quoteObject, sliderObject, streak}) go->SetActive(true);
    return root;
}
} // namespace

// Has to run before CreateRewardDisplay or any use of these prefab names. The builders run later,
// at instantiation, so the tier lambdas capture the loop variable by value.
void RegisterRewardDisplayTemplates() {
    for (int tier = 1; tier <= 3; ++tier) {
        engine::Prefab::Register(TierName(tier, "Explosion"), [tier](Transform* parent) { return CoinEffect(tier, parent); });
        engine::Prefab::Register(TierName(tier, "Text"), [tier](Transform* parent) { return TierText(tier, parent); });
    }
    engine::Prefab::Register(kConfetti, [](Transform* parent) { return Burst("Confetti", parent, 60, 1.5f); });
    engine::Prefab::Register(kPartyPowerBurst, [](Transform* parent) { return Burst("Party Power Burst", parent, 12, 0.6f); });
    engine::Prefab::Register(kRewardDisplayTemplate, [](Transform* parent) { return BuildOverlay(parent); });
}

// Each call makes another overlay; nothing here looks for an existing one. The result can be null
// when instantiation yields nothing, so callers have to check it.
GameObject* CreateRewardDisplay() {
    auto* overlay = engine::Object::Instantiate(engine::Prefab(kRewardDisplayTemplate));
    if (overlay) engine::Object::DontDestroyOnLoad(overlay);
    return overlay;
}

} // namespace VantorSDK::Scripts::Game
