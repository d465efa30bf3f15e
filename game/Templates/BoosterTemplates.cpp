/*
 * Builds the boosters' objects in code and registers the builders under the paths they are spawned
 * by. The hammer is a bare picture; the two flyers are a picture with a child head that holds a
 * trigger collider and the direction of its sweep. The builders leave the head idle: nothing here
 * moves it or switches its collider on.
 */
#include "game/Templates/BoosterTemplates.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/rendering/SpriteRenderer.h"
#include "game/Scripts/Effects/RocketTrigger.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"

namespace Tessary::Templates {

namespace {
using engine::GameObject;
using engine::Transform;
using Tessary::Scripts::Boosts::BoostButton;

// The name serves twice, as the object's name and as the sprite id looked up in the catalog, so
// changing it changes the picture too.
GameObject* Picture(const char* name, Transform* parent) {
    auto* root = GameObject::Create(name, parent);
    root->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::SpriteCatalog::Get(name));
    return root;
}

// A flyer with its head; dir is the way its head sweeps.
GameObject* Flyer(const char* name, Transform* parent, engine::Vector2 dir) {
    auto* root = Picture(name, parent);
    auto* head = GameObject::Create("Rocket", root->transform());
    head->SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
    auto* box = head->AddComponent<engine::BoxCollider2D>();
    box->SetSize({BoosterTemplates::kHeadSize, BoosterTemplates::kHeadSize});
    box->SetIsTrigger(true);
    // Starts off, so a flyer that has just been spawned hits nothing.
    box->SetEnabled(false);
    auto* trigger = head->AddComponent<Tessary::Scripts::Effects::RocketTrigger>();
    trigger->dir = dir;
    trigger->isBooster = true;
    return root;
}
} // namespace

void BoosterTemplates::Register() {
    engine::Prefab::Register(BoostButton::kHammerEffect,
                             [](Transform* parent) { return Picture("booster_hammer_effect", parent); });
    engine::Prefab::Register(BoostButton::kTorpedo, [](Transform* parent) { return Flyer("rocket_booster", parent, {1, 0}); });
    engine::Prefab::Register(BoostButton::kPot, [](Transform* parent) { return Flyer("pot_booster", parent, {0, -1}); });
}

} // namespace Tessary::Templates
