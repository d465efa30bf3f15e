#pragma once
// The widget of one level target. It is bound to one of the board's targets and listens to the level
// manager's destroyed sprites while enabled: a sprite of its target flies to the widget, and on arrival
// the count drops (or, for a board-counted target, becomes what is left on the board), the widget
// refreshes and the level manager checks moves and targets. The widget is done once its count reaches 0;
// a board-counted count can rise again.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/Gameplay/LevelHandle/TargetSprite.h"
#include "runtime/TypeName.h"

#include <functional>

namespace Tessary::Scripts::Items {
class Item;
}

namespace Tessary::Scripts::GameGUI {

class TargetObject : public engine::Component {
public:
    // The flying copy of a collected sprite.
    static constexpr const char* kFlightName = "target_sprite";
    static constexpr const char* kFlightTag = "AnimatedTarget";
    static constexpr const char* kFlightLayer = "UI";
    static constexpr int kFlightOrder = 10;
    static constexpr const char* kFlightIconName = "icon";
    static constexpr int kFlightIconOrder = 11;
    static constexpr float kFlightSeconds = 0.5f;
    // The copy spins by this many degrees about the view axis over twice the flight's time.
    static constexpr float kFlightSpin = -1000.0f;
    // The drop of an item that falls away when collected: 8 units down in 0.7 s, drawn toward x = 0 by a
    // random share in [0.1, 0.5].
    static constexpr float kDropSeconds = 0.7f;
    static constexpr float kDropDepth = 8.0f;

    engine::Ref<engine::TextLabel> countUI;
    // The tick shown when the target is met.
    engine::Ref<engine::GameObject> check;
    engine::Ref<engine::Image> image;
    int count = 0;
    bool done = false;
    // Board-counted targets recount from the board only while this is set.
    bool updatable = true;
    LevelHandle::TargetSprite targetBind;

    // Binds a target: its count, refreshed, recounted from the board for a board-counted target,
    // refreshed again; the tick hidden.
    void TargetBind(const LevelHandle::TargetSprite& target);
    void SetCount(int value);
    // Shows the count; done (with the tick) at 0 or below, else not done.
    virtual void UpdateTarget();
    // For a board-counted target: the count becomes what is left on the board; the widget hides at 0.
    void UpdateTargetFromField();
    // The same without hiding (the jelly on the board can spread again).
    void UpdateJellyTargetFromField();
    // What is left on the board of the bound target's sprites: item renderers showing one (or, with a
    // template, items named like it whose first child shows one); without any, overlays whose first
    // sprite is one.
    int CountFromField(const std::vector<engine::Ref<engine::Sprite>>& sprites) const;
    // The same for one sprite: items with any renderer showing it (or named like the template), else
    // overlays.
    int CountFromField(const engine::Sprite* sprite) const;
    bool IsDone() const { return done; }

    // A destroyed sprite (the level manager's OnDestroySprite while enabled). For a target matched by
    // template, an item whose first editor icon is the widget's icon counts with that icon.
    void OnCheck(engine::Sprite* sprite, engine::Vector3 position, Items::Item* item, std::function<void(bool)> action);
    // A copy of sprite flies from `from` to `to` in `seconds` (quartic ease-in, spinning), tagged as a
    // flying target; at the end the callback runs and the copy goes. The item is marked as animated, and
    // the icon it shows over its sprite (its bonus hint), if any, flies with the copy.
    static engine::GameObject* AnimateSprite(engine::Sprite* sprite, engine::Vector3 from, engine::Vector3 to,
                                             float seconds, Items::Item* item, std::function<void()> arrived);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool Counts(const engine::Sprite* sprite) const;
    // The widget's icon when the target is matched by template and the item's first editor icon is it.
    engine::Sprite* IconStandingFor(const Items::Item* item) const;
    void Arrive(std::function<void(bool)> action);
};

// A target widget that hides itself once its target is met.
class TargetObjectFail : public TargetObject {
public:
    void Update() override;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::TargetObject, "Tessary.Scripts.GameGUI.TargetObject")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::TargetObjectFail, "Tessary.Scripts.GameGUI.TargetObjectFail")
