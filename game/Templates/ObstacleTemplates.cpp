/*
 * Registers one builder per obstacle under its resource path; a builder assembles a fresh object
 * tree below the parent it is given and returns the root. Box, jelly, snail and aquarium share one
 * route: ObstacleRoot makes the root with its first sprite, Pooled fills in the common item
 * settings, and the builder then adds what is particular to that obstacle. The layered block and
 * the glass make their own roots, without an Animator, and set their item fields themselves.
 * Sprites and sounds are looked up inside the builders, so Register itself loads none.
 */
#include "game/Templates/ObstacleTemplates.h"

#include "game/Templates/BoardTemplates.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/rendering/SortingGroup.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/rendering/SpriteRenderer.h"
#include "game/Scripts/Gameplay/Items/Aquarium.h"
#include "game/Scripts/Gameplay/Items/Box.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"
#include "game/Scripts/Gameplay/Items/JellySpreading.h"
#include "game/Scripts/Gameplay/Items/LayeredBlock.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
#include "game/Scripts/Gameplay/Items/Snail.h"

#include <string>

namespace Tessary::Templates {

namespace {
using engine::GameObject;
using engine::Transform;
using namespace Tessary::Scripts;

// Returns the renderer rather than the object, so a caller can set more on it and still reach the
// object through gameObject(). The order sorts the sprite among those of the same SortingGroup,
// where the higher number is drawn on top.
engine::SpriteRenderer* SpriteChild(const char* name, const std::string& sprite, Transform* parent,
                                    int order = 0) {
    auto* object = GameObject::Create(name, parent);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::SpriteCatalog::Get(sprite));
    renderer->SetSortingOrder(order);
    return renderer;
}

// An obstacle standing in a cell: drawn as one group, tapped through its collider, animated; its sprite
// first among its renderers.
GameObject* ObstacleRoot(const char* name, const char* sprite, Transform* parent) {
    auto* root = GameObject::Create(name, parent);
    root->AddComponent<engine::SortingGroup>();
    root->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    root->AddComponent<engine::Animator>();
    SpriteChild("Sprite", sprite, root->transform());
    BoardTemplates::AddIconEditor(root, {sprite});
    return root;
}

// Sets the fields the four uncoloured obstacles have in common. It overwrites whatever the
// component holds, so a value that should differ for one obstacle has to be assigned after this
// call.
void Pooled(Items::Item* item, const char* explosionSound) {
    item->canBePooled = true;
    item->nonColoredObstacle = true;
    item->score = 100;
    item->itemsParticles = engine::Prefab(BoardTemplates::kBlockEffect);
    item->explosionSound = BoardTemplates::SoundClip(explosionSound);
}

// The audio source an obstacle plays when it is hit and stays.
engine::AudioSource* HitSound(GameObject* root, const char* clip) {
    auto* source = root->AddComponent<engine::AudioSource>();
    source->SetClip(BoardTemplates::SoundClip(clip));
    return source;
}
} // namespace

void ObstacleTemplates::Register() {
    engine::Prefab::Register(kBox, [](Transform* parent) {
        auto* root = ObstacleRoot("Box", kBoxSprite, parent);
        Pooled(root->AddComponent<Items::Box>(), "box_break");
        return root;
    });
    engine::Prefab::Register(kJelly, [](Transform* parent) {
        auto* root = ObstacleRoot("JellySpreading", kJellySprite, parent);
        Pooled(root->AddComponent<Items::JellySpreading>(), "jelly_spread");
        return root;
    });
    engine::Prefab::Register(kSnail, [](Transform* parent) {
        auto* root = ObstacleRoot("Snail", kSnailSprite, parent);
        // The eye has an Animator of its own beside the root's, so its states can change without
        // disturbing those of the body.
        auto* eye = GameObject::Create("Eye", root->transform());
        auto* eyeAnimator = eye->AddComponent<engine::Animator>();
        auto* snail = root->AddComponent<Items::Snail>();
        Pooled(snail, "snail_pop");
        // Two separate sounds: "snail_pop" is the item's explosionSound, while "snail_hit" sits on
        // an AudioSource for a hit that leaves the snail standing.
        snail->audioSource = HitSound(root, "snail_hit");
        snail->hp = kSnailHp;
        snail->eyeAnimator = eyeAnimator;
        return root;
    });
    engine::Prefab::Register(kAquarium, [](Transform* parent) {
        auto* root = ObstacleRoot("Aquarium", kAquariumSprite, parent);
        auto* aquarium = root->AddComponent<Items::Aquarium>();
        Pooled(aquarium, "bubble_pop");
        aquarium->audioSource = HitSound(root, "aquarium_splash");
        // It stays for the whole level: nothing falls past it.
        aquarium->fixedPosition = true;
        // The target counts the fish and not the aquarium's own sprite, so the item is told the
        // fish's sprite separately. It has to stay the one the fish effect below draws.
        aquarium->fishSprite = engine::SpriteCatalog::Get(kFishSprite);
        aquarium->fishEffect = engine::Prefab(kFishEffect);
        return root;
    });
    engine::Prefab::Register(kFishEffect, [](Transform* parent) {
        auto* root = GameObject::Create("Fish", parent);
        // This root has no SortingGroup, so order 5 competes directly with whatever else is in the
        // sorting layer and lifts the fish over sprites of order 0.
        SpriteChild("Sprite", kFishSprite, root->transform(), 5);
        auto* particles = root->AddComponent<engine::ParticleSystem>();
        // The effect runs once and cleans up after itself: six particles are born at time 0, live
        // 0.8 s and die as the 0.8 s duration ends, and the stop action then destroys the object.
        // A looping system would not stop, so its object would stay.
        particles->main.loop = false;
        particles->main.duration = 0.8f;
        particles->main.startLifetime = 0.8f;
        particles->main.stopAction = engine::ParticleSystemStopAction::Destroy;
        // With no steady rate, the single burst is the one source of particles.
        particles->emission.rateOverTime = 0;
        particles->emission.bursts = {{0, 6}};
        return root;
    });
    engine::Prefab::Register(kLayeredBlock, [](Transform* parent) {
        // A block of a colour that takes one pop per layer: the frame (what the target counts) first, the
        // coloured block, then the extra layers drawn over it.
        auto* root = GameObject::Create("LayeredBlock", parent);
        root->AddComponent<engine::SortingGroup>();
        root->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        // Tree order and drawing order differ on purpose of the sort numbers: the frame is the
        // first child, yet at order 1 it is drawn over the coloured sprite at 0, and the extra
        // layers follow at 3, 4 and 5.
        SpriteChild("Frame", kLayeredSprite, root->transform(), 1);
        BoardTemplates::AddIconEditor(root, {kLayeredSprite});
        auto* colored = SpriteChild("Sprite", BoardTemplates::kBlockSprites[0], root->transform());
        auto* color = colored->gameObject()->AddComponent<Items::ColorComponent>();
        color->RandomColorOnAwake = true;
        color->spriteRenderer = colored;
        // The sprites keep the order of kBlockSprites, so an index into this list means the same
        // colour as it does there. The first of them, set above, is just the starting picture.
        for (const char* id : BoardTemplates::kBlockSprites)
            color->Sprites.emplace_back(engine::SpriteCatalog::Get(id));
        auto* layers = GameObject::Create("Layers", root->transform())->AddComponent<Items::LayeredBlock>();
        // i runs from 1 to 3 and serves as object name, sprite id and sort order: "layer_1" gets
        // order 3 and becomes objects[0], "layer_3" gets order 5 and becomes objects[2]. Raising
        // kLayers therefore also needs a sprite "layer_4" in the catalogue.
        for (int i = 1; i <= kLayers; ++i) {
            const std::string name = "layer_" + std::to_string(i);
            layers->objects.emplace_back(
                SpriteChild(name.c_str(), name, layers->transform(), 2 + i)->gameObject());
        }
        // Pooled is not used here because it would mark the item as a nonColoredObstacle, while
        // this one has a colour and is matchable.
        auto* item = root->AddComponent<Items::Item>();
        item->canBePooled = true;
        item->matchable = true;
        item->destroyObstaclesAround = true;
        item->score = 100;
        item->itemsParticles = engine::Prefab(BoardTemplates::kBlockEffect);
        item->explosionSound = BoardTemplates::SoundClip("layer_crack");
        return root;
    });
    engine::Prefab::Register(kGlass, [](Transform* parent) {
        // Over a cell's block: the block still takes taps and pops, the first pop breaks the glass.
        auto* root = GameObject::Create("GlassSquare", parent);
        // No BoxCollider2D is added, unlike on the other obstacle roots, so the overlay puts
        // nothing of its own in the way of a tap on the block.
        root->AddComponent<engine::SortingGroup>();
        SpriteChild("Sprite", kGlassSprite, root->transform());
        BoardTemplates::AddIconEditor(root, {kGlassSprite});
        auto* glass = root->AddComponent<Items::OverlapItem>();
        glass->canBePooled = true;
        glass->canFallThrough = true;
        glass->canBeTouch = true;
        glass->score = 100;
        glass->explosionSound = BoardTemplates::SoundClip("shield_break");
        return root;
    });
}

} // namespace Tessary::Templates
