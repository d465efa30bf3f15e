/*
 * Counts down one level target as matching sprites are destroyed. An enabled widget hears each
 * destroyed sprite in OnCheck, which either sends a copy flying to the widget, lets the item drop
 * away, or does nothing. The count changes only in Arrive, at the end of a flight, so several
 * copies can be under way for the same remaining count. Board-counted targets are recounted from
 * the field's items, and from its overlays when no item matches.
 */
#include "game/Scripts/GameGUI/TargetObject.h"

#include "engine/Random.h"
#include "engine/rendering/SortingLayer.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/tweening/Tweens.h"
#include "game/Scripts/Gameplay/Items/Icon.h"
#include "game/Scripts/Gameplay/Items/IconEditor.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <algorithm>

namespace Tessary::Scripts::GameGUI {

using Handler = rt::Delegate<engine::Sprite*, engine::Vector3, Items::Item*, std::function<void(bool)>>;

namespace {
// A null sprite matches nothing, even if the list holds an unset entry.
bool OneOf(const std::vector<engine::Ref<engine::Sprite>>& sprites, const engine::Sprite* sprite) {
    return sprite && std::any_of(sprites.begin(), sprites.end(), [&](const auto& s) { return s.Get() == sprite; });
}

// Each item of the board once (a larger item fills several cells).
template <class F>
void ForEachItem(const LevelHandle::Field& field, F f) {
    // An item filling a 2 by 2 square appears in four entries of field.items but reaches f once,
    // at its first entry.
    std::vector<const Items::Item*> seen;
    for (const auto& entry : field.items) {
        const Items::Item* item = entry.Get();
        if (!item || std::find(seen.begin(), seen.end(), item) != seen.end()) continue;
        seen.push_back(item);
        f(*item);
    }
}

const engine::Sprite* FirstSprite(const Items::Item& item) {
    return item.sr.empty() || !item.sr.front() ? nullptr : item.sr.front()->sprite();
}

const engine::Sprite* FirstChildSprite(const Items::Item& item) {
    if (item.transform()->childCount() == 0) return nullptr;
    auto* renderer = item.transform()->GetChild(0)->GetComponent<engine::SpriteRenderer>();
    return renderer ? renderer->sprite() : nullptr;
}

int CountOverlays(const LevelHandle::Field& field, const std::function<bool(const engine::Sprite*)>& counts) {
    int found = 0;
    for (const auto& entry : field.overlapItems)
        if (const Items::OverlapItem* overlay = entry.Get(); overlay && counts(FirstSprite(*overlay))) ++found;
    return found;
}
} // namespace

// Listening follows the enabled state, so switching the object off stops the widget collecting at
// once; TargetContainer relies on this when it replaces widgets.
void TargetObject::OnEnable() { LevelManager::OnDestroySprite += Handler::Member<&TargetObject::OnCheck>(this); }

void TargetObject::OnDisable() { LevelManager::OnDestroySprite -= Handler::Member<&TargetObject::OnCheck>(this); }

void TargetObject::TargetBind(const LevelHandle::TargetSprite& target) {
    targetBind = target;
    count = target.count;
    UpdateTarget();
    UpdateTargetFromField();
    UpdateTarget();
    // UpdateTarget shows the tick at a count of 0, so hiding it has to come last. done keeps the
    // value UpdateTarget gave it.
    if (check) check->SetActive(false);
}

void TargetObject::SetCount(int value) {
    count = value;
    UpdateTarget();
}

void TargetObject::UpdateTarget() {
    if (countUI) countUI->SetText(std::to_string(count));
    done = count <= 0;
    if (check) check->SetActive(done);
}

void TargetObject::UpdateTargetFromField() {
    // Without a board (a preview) there is nothing to count.
    if (!targetBind.countFromField || !updatable || !LevelHandle::Field::Instance()) return;
    count = CountFromField(targetBind.sprites);
    UpdateTarget();
    // Switching the object off also ends its listening, through OnDisable.
    if (count == 0) gameObject()->SetActive(false);
}

void TargetObject::UpdateJellyTargetFromField() {
    if (!targetBind.countFromField || !updatable || !LevelHandle::Field::Instance()) return;
    count = CountFromField(targetBind.sprites);
    UpdateTarget();
}

int TargetObject::CountFromField(const std::vector<engine::Ref<engine::Sprite>>& sprites) const {
    auto* field = LevelHandle::Field::Instance();
    if (!field) return 0;
    int found = 0;
    if (targetBind.prefab) {
        const std::string& name = targetBind.prefab.name();
        // A template "Blocks/Box" gives the object name "Box". A name without a slash is kept
        // whole, because npos + 1 wraps round to 0.
        const std::string objectName = name.substr(name.find_last_of('/') + 1);
        ForEachItem(*field, [&](const Items::Item& item) {
            if (item.gameObject()->name() == objectName && OneOf(sprites, FirstChildSprite(item))) ++found;
        });
        return found;
    }
    // Renderers are counted here, not items: an item with two matching renderers adds 2, whereas
    // the single-sprite overload adds 1.
    ForEachItem(*field, [&](const Items::Item& item) {
        for (const engine::SpriteRenderer* renderer : item.sr)
            if (renderer && OneOf(sprites, renderer->sprite())) ++found;
    });
    // Overlays are a fallback and are not added on top: 3 matching items and 5 matching overlays
    // give 3.
    if (found == 0) found = CountOverlays(*field, [&](const engine::Sprite* s) { return OneOf(sprites, s); });
    return found;
}

int TargetObject::CountFromField(const engine::Sprite* sprite) const {
    auto* field = LevelHandle::Field::Instance();
    if (!field || !sprite) return 0;
    int found = 0;
    const std::string& name = targetBind.prefab.name();
    const std::string objectName = name.substr(name.find_last_of('/') + 1);
    ForEachItem(*field, [&](const Items::Item& item) {
        const bool shows = std::any_of(item.sr.begin(), item.sr.end(),
                                       [&](const engine::SpriteRenderer* r) { return r && r->sprite() == sprite; });
        // The sprite or the template's name is enough here, while the list overload asks for both
        // when a template is set.
        if (shows || (targetBind.prefab && item.gameObject()->name() == objectName)) ++found;
    });
    if (found == 0) found = CountOverlays(*field, [&](const engine::Sprite* s) { return s == sprite; });
    return found;
}

bool TargetObject::Counts(const engine::Sprite* sprite) const { return OneOf(targetBind.sprites, sprite); }

engine::Sprite* TargetObject::IconStandingFor(const Items::Item* item) const {
    // The widget must have an image showing a sprite, since that sprite is what the item's first
    // icon is compared with.
    if (!targetBind.prefab || !item || !image || !image->sprite()) return nullptr;
    const auto* editor = item->GetComponent<Items::IconEditor>();
    return editor && editor->FirstIcon() == image->sprite() ? image->sprite() : nullptr;
}

void TargetObject::OnCheck(engine::Sprite* sprite, engine::Vector3 position, Items::Item* item,
                           std::function<void(bool)> action) {
    engine::Sprite* icon = IconStandingFor(item);
    // The icon replaces the destroyed sprite, so the item counts even when its last sprite is not
    // in the target's list, and the copy that flies shows the icon.
    if (icon) sprite = icon;
    if (icon || Counts(sprite)) {
        // A sprite destroyed after the target was met is not collected.
        if (count <= 0) return;
        // The destination is the widget's position at this moment. The Ref lets the flight finish
        // without effect if the widget is destroyed on the way.
        AnimateSprite(sprite, position, transform()->position(), kFlightSeconds, item,
                      [self = engine::Ref<TargetObject>(this), action = std::move(action)]() mutable {
                          if (self) self->Arrive(std::move(action));
                      });
        return;
    }
    // AnimateSprite sets fallAnimated, so when several widgets hear the same event only the first
    // of them drops the item.
    if (item && item->fallAfter && !item->fallAnimated) {
        const engine::Vector3 at = item->transform()->position();
        const float share = engine::Random::Range(0.1f, 0.5f);
        // An item at (2, -1) with a share of 0.25 drops to (1.5, -9).
        AnimateSprite(sprite, position, {at.x * (1 - share), at.y - kDropDepth, at.z}, kDropSeconds, item, {});
    }
}

void TargetObject::Arrive(std::function<void(bool)> action) {
    // Another sprite (or the board) may have met the target meanwhile: this one is ignored.
    if (count <= 0) return;
    // A recount can leave the count unchanged or raise it, since it reads the board instead of
    // subtracting this sprite.
    if (targetBind.countFromField) count = CountFromField(targetBind.sprites);
    else --count;
    UpdateTarget();
    // Runs after the refresh, so the check sees the new count and done. The callback comes last
    // and so sees the state the check has set.
    if (auto* levelManager = LevelManager::Instance()) levelManager->CheckMovesAndTargets();
    if (action) action(false);
}

engine::GameObject* TargetObject::AnimateSprite(engine::Sprite* sprite, engine::Vector3 from, engine::Vector3 to,
                                                float seconds, Items::Item* item, std::function<void()> arrived) {
    // Marked before anything flies, so that later handlers of the same event find the item already
    // taken.
    if (item) item->fallAnimated = true;
    auto* copy = engine::GameObject::Create(kFlightName);
    copy->SetTag(kFlightTag);
    copy->transform()->SetPosition(from);
    auto* renderer = copy->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    // The interface's drawing layer (defining it again finds it).
    engine::SortingLayer::Define(kFlightLayer);
    renderer->SetSortingLayerName(kFlightLayer);
    renderer->SetSortingOrder(kFlightOrder);
    // An item without an Icon, or whose Icon shows no sprite, flies without a second renderer.
    if (const auto* hint = item ? item->GetComponentInChildren<Items::Icon>() : nullptr;
        hint && hint->spriteRenderer && hint->spriteRenderer->sprite()) {
        auto* icon = engine::GameObject::Create(kFlightIconName, copy->transform())->AddComponent<engine::SpriteRenderer>();
        icon->SetSprite(hint->spriteRenderer->sprite());
        icon->SetSortingLayerName(kFlightLayer);
        icon->SetSortingOrder(kFlightIconOrder);
    }
    // The spin is given twice the flight's time, so the copy is still turning when it lands.
    engine::Tweens::Rotate(copy->transform(), {0, 0, kFlightSpin}, seconds * 2, engine::RotateMode::FastBeyond360);
    engine::Tweens::Move(copy->transform(), to, seconds)
        .SetEase(engine::Ease::InQuart)
        .OnComplete([copy = engine::Ref<engine::GameObject>(copy), arrived = std::move(arrived)] {
            // The arrival does not depend on the copy still being there; only its removal does.
            if (arrived) arrived();
            if (copy) engine::Object::Destroy(copy.Get());
        });
    return copy;
}

void TargetObjectFail::Update() {
    // count starts at 0, so a widget not yet bound to a target hides at its first update.
    if (count <= 0 || done) gameObject()->SetActive(false);
}

} // namespace Tessary::Scripts::GameGUI
