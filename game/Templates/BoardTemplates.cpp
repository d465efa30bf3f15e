/*
 * Builds the board's objects in code and registers each builder with the engine under a prefab
 * name, so the rest of the game can make squares, blocks, bonuses and effects by name. Register is
 * the entry point. Its lambdas create a root, hang sprites and components on it, fill in their
 * fields and return the root. The block sprite list sets the colour order for the whole board:
 * block sprites, hint icons, pinwheel sprites and editor icons all follow it, so one colour number
 * selects matching art in each.
 */
#include "game/Templates/BoardTemplates.h"

#include "game/Templates/EffectTemplates.h"
#include "game/Templates/ObstacleTemplates.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Prefab.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/rendering/SortingGroup.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Bomb.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Pinwheel.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"
#include "game/Scripts/Gameplay/Items/ExplosionColors.h"
#include "game/Scripts/Gameplay/Items/Icon.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/Items/IconEditor.h"
#include "game/Scripts/Gameplay/Items/ItemTypeChanger.h"
#include "game/Scripts/Gameplay/Items/SaveTransformPositions.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Gameplay/LevelHandle/Square.h"
#include "game/Scripts/Sound/SoundProfile.h"

#include <array>
#include <string>

namespace Tessary::Templates {

namespace {
using engine::GameObject;
using engine::Transform;

// Makes a child object that draws one catalog sprite. The sorting order decides what covers what:
// the square's background stays at 0, its borders use 1 and the arrow 30.
GameObject* SpriteObject(const char* name, const char* sprite, Transform* parent, int order = 0) {
    auto* object = GameObject::Create(name, parent);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::SpriteCatalog::Get(sprite));
    renderer->SetSortingOrder(order);
    return object;
}

// The tints of the block effect, one per block colour.
const std::array<engine::Color, 6> kEffectTints{{{0.95f, 0.27f, 0.35f, 1},
                                                 {0.01f, 0.65f, 0.31f, 1},
                                                 {1.0f, 0.68f, 0.0f, 1},
                                                 {0.0f, 0.46f, 0.85f, 1},
                                                 {0.72f, 0.08f, 0.84f, 1},
                                                 {0.87f, 0.42f, 0.01f, 1}}};
} // namespace

// Gives the catalog id of the hint a block shows when its group would form a bonus. Bonus numbers
// run from 1 to 3 and colours from 0. Anything outside gives an empty id, which the block builder
// relies on when it asks for bonus 0.
std::string BoardTemplates::HintSprite(int bonusNum, int color) {
    static constexpr std::array<const char*, 3> kinds{"rocket", "bomb", "pinwheel"};
    if (bonusNum < 1 || bonusNum > static_cast<int>(kinds.size()) || color < 0 ||
        color >= static_cast<int>(kBlockSprites.size()))
        return {};
    // The colour's name is the block sprite's id after "item_".
    const std::string colorName = std::string(kBlockSprites[static_cast<size_t>(color)]).substr(5);
    // Bonus numbers start at 1 but the array at 0, hence the minus one: bonus 2 reads kinds[1], so
    // with a block sprite "item_red" the id is "hint_bomb_red".
    return std::string("hint_") + kinds[static_cast<size_t>(bonusNum - 1)] + "_" + colorName;
}

// Looks the clip up in the sound table loaded from resources. Without the table the result is
// null, so a template is still built, only with no clip assigned. The builders call this when they
// run, not while they are being registered.
engine::AudioClip* BoardTemplates::SoundClip(const char* name) {
    const auto* table = engine::Resources::Load<Scripts::Sound::SoundProfiles>(Scripts::Sound::SoundProfiles::kPath);
    return table ? table->Clip(name) : nullptr;
}

// Icons are added in the order of the ids given, so a caller with coloured art must pass them in
// colour order.
void BoardTemplates::AddIconEditor(GameObject* root, const std::vector<std::string>& spriteIds) {
    auto* editor = root->AddComponent<Scripts::Items::IconEditor>();
    for (const auto& id : spriteIds) editor->icons.emplace_back(engine::SpriteCatalog::Get(id));
}

// Registers the builders by name. Nothing is built by the lambda bodies until the engine runs
// them, so a builder may refer to a prefab that is registered further down, as the block does with
// its effect.
void BoardTemplates::Register() {
    using namespace Tessary::Scripts;

    engine::Prefab::Register(kSquareCorner, [](Transform* parent) {
        return SpriteObject("SquareCorner", "border_corner", parent, 1);
    });
    engine::Prefab::Register(kSquareEdgeVertical, [](Transform* parent) {
        return SpriteObject("SquareEdgeVertical", "border_edge", parent, 1);
    });
    engine::Prefab::Register(kSquareEdgeHorizontal, [](Transform* parent) {
        return SpriteObject("SquareEdgeHorizontal", "border_edge", parent, 1);
    });
    engine::Prefab::Register(kSquare, [](Transform* parent) {
        auto* root = GameObject::Create("Square", parent);
        auto* square = root->AddComponent<Square>();
        // One unit a side, the same as the colliders of the blocks and bonuses that stand on the
        // squares.
        square->size = {1, 1};
        square->sprite = SpriteObject("Sprite", "square_background", root->transform())->transform();
        // The order is positional: corner, vertical edge, horizontal edge.
        square->outline = {engine::Prefab(kSquareCorner), engine::Prefab(kSquareEdgeVertical),
                           engine::Prefab(kSquareEdgeHorizontal)};
        return root;
    });
    engine::Prefab::Register(Square::kArrowPath, [](Transform* parent) {
        auto* arrow = SpriteObject("Arrow", "arrow_down", parent, 30);
        auto* particles = GameObject::Create("Particles", arrow->transform())->AddComponent<engine::ParticleSystem>();
        particles->main.startLifetime = 0.8f;
        particles->main.startSpeed = 0.5f;
        // Four particles a second, each living 0.8 s, keep about three in view, and at speed 0.5
        // each drifts about 0.4 units.
        particles->emission.rateOverTime = 4;
        return arrow;
    });

    engine::Prefab::Register(kBlock, [](Transform* parent) {
        auto* root = GameObject::Create("Item", parent);
        root->SetTag("Item");
        root->AddComponent<engine::SortingGroup>();
        root->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        auto* sprite = GameObject::Create("Sprite", root->transform());
        auto* renderer = sprite->AddComponent<engine::SpriteRenderer>();
        auto* color = sprite->AddComponent<Items::ColorComponent>();
        color->RandomColorOnAwake = true;
        color->spriteRenderer = renderer;
        // The index in Sprites is the block's colour number, so this order must stay that of
        // kBlockSprites.
        for (const char* id : kBlockSprites) color->Sprites.emplace_back(engine::SpriteCatalog::Get(id));
        // The bonus hint, drawn over the block's sprite (made after it: the block's main sprite comes
        // first among its renderers).
        auto* hint = GameObject::Create("Icon", root->transform());
        hint->AddComponent<engine::SpriteRenderer>();
        auto* icon = hint->AddComponent<Items::Icon>();
        // Starts at 0 although no bonus has that number: the entry for 0 is filled from empty ids
        // and holds the place, so that icons[n] belongs to bonus n without an offset.
        for (int bonus = 0; bonus <= 3; ++bonus) {
            Items::Icon::IconSprites sprites;
            for (int c = 0; c < static_cast<int>(kBlockSprites.size()); ++c)
                sprites.sprites.emplace_back(engine::SpriteCatalog::Get(HintSprite(bonus, c)));
            icon->icons.push_back(std::move(sprites));
        }
        root->AddComponent<Items::SaveTransformPositions>();
        auto* item = root->AddComponent<Items::Item>();
        item->canBePooled = true;
        item->matchable = true;
        item->simpleItem = true;
        // Its pop wears down the obstacles beside it.
        item->destroyObstaclesAround = true;
        item->score = 100;
        // The handle names the effect registered below; its tints are listed by the same colour
        // numbers as the sprites.
        item->itemsParticles = engine::Prefab(kBlockEffect);
        item->explosionSound = SoundClip("block_pop");
        root->AddComponent<Items::ItemTypeChanger>();
        AddIconEditor(root, {kBlockSprites.begin(), kBlockSprites.end()});
        return root;
    });
    // The bonus items: tappable, drawn by their kind's sprite (the pinwheel's turns and shows the colour of
    // the group that formed it), pooled by the last part of the path.
    auto bonusRoot = [](const char* name, Transform* parent) {
        // The part the three bonuses share. The caller adds the sprite, the icons and the bonus
        // component itself.
        auto* root = GameObject::Create(name, parent);
        root->AddComponent<engine::SortingGroup>();
        root->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        return root;
    };
    // bonusRoot is captured by value because the registered builder outlives this function; a
    // reference to the local lambda would dangle.
    engine::Prefab::Register(kRocket, [bonusRoot](Transform* parent) {
        auto* root = bonusRoot("Rocket", parent);
        SpriteObject("Sprite", "bonus_rocket", root->transform());
        AddIconEditor(root, {"bonus_rocket"});
        auto* rocket = root->AddComponent<Items::Rocket>();
        rocket->canBePooled = true;
        rocket->score = 100;
        rocket->activateSound = SoundClip("rocket_whoosh");
        return root;
    });
    engine::Prefab::Register(kBomb, [bonusRoot](Transform* parent) {
        auto* root = bonusRoot("Bomb", parent);
        SpriteObject("Sprite", "bonus_bomb", root->transform());
        AddIconEditor(root, {"bonus_bomb"});
        auto* bomb = root->AddComponent<Items::Bomb>();
        bomb->canBePooled = true;
        bomb->score = 100;
        bomb->activateSound = SoundClip("bomb_blast");
        return root;
    });
    engine::Prefab::Register(kPinwheel, [bonusRoot](Transform* parent) {
        auto* root = bonusRoot("Pinwheel", parent);
        auto* sprites = GameObject::Create("Sprites", root->transform());
        auto* renderer = sprites->AddComponent<engine::SpriteRenderer>();
        auto* color = sprites->AddComponent<Items::ColorComponent>();
        // Unlike the block, this does not ask for a random colour on awake, since the colour comes
        // from the group that formed the pinwheel.
        color->spriteRenderer = renderer;
        // "bonus_pinwheel_red" and so on, in the blocks' colour order.
        for (const char* id : kBlockSprites)
            color->Sprites.emplace_back(engine::SpriteCatalog::Get("bonus_pinwheel_" + std::string(id).substr(5)));
        std::vector<std::string> pinwheelIcons;
        for (const char* id : kBlockSprites) pinwheelIcons.push_back("bonus_pinwheel_" + std::string(id).substr(5));
        // The editor gets the same ids in the same order as the colour component, so an index
        // means the same colour in both.
        AddIconEditor(root, pinwheelIcons);
        auto* pinwheel = root->AddComponent<Items::Pinwheel>();
        pinwheel->canBePooled = true;
        pinwheel->score = 100;
        pinwheel->rotateSpeed = 2;
        pinwheel->activateSound = SoundClip("ball_burst");
        pinwheel->LightningPrefab = engine::Prefab(EffectTemplates::kLightning);
        return root;
    });
    engine::Prefab::Register(kBlockEffect, [](Transform* parent) {
        auto* root = GameObject::Create("BlockExplosion", parent);
        auto* particles = root->AddComponent<engine::ParticleSystem>();
        particles->main.loop = false;
        particles->main.duration = 0.6f;
        particles->main.startLifetime = 0.6f;
        particles->main.startSpeed = 3;
        particles->main.stopAction = engine::ParticleSystemStopAction::Disable;
        particles->emission.rateOverTime = 0;
        // With the steady rate at 0, this one burst of 12 at time 0 is the whole effect. The
        // particles live 0.6 s, as long as the system's duration, so the object is disabled once
        // they have gone.
        particles->emission.bursts = {{0, 12}};
        auto* tint = root->AddComponent<Items::ExplosionColors>();
        // Copied in order, so the tint at index c belongs to block colour c. A new block colour
        // needs a tint here as well.
        tint->colors.assign(kEffectTints.begin(), kEffectTints.end());
        tint->defaultColor = engine::Color::white();
        tint->jellyColor = {0.93f, 0.45f, 0.85f, 1};
        tint->ps = particles;
        return root;
    });
    engine::Prefab::Register(kScorePop, [](Transform* parent) {
        auto* root = GameObject::CreateUI(LevelManager::kScorePop, parent);
        auto* text = root->AddComponent<engine::TextLabel>();
        // The label floats over the board, so it must not take the taps meant for what lies under
        // it.
        text->raycastTarget = false;
        // An emitter without particles that switches the pop off (back to the pool) after its 0.8 s.
        auto* timer = root->AddComponent<engine::ParticleSystem>();
        timer->main.loop = false;
        timer->main.duration = 0.8f;
        timer->main.stopAction = engine::ParticleSystemStopAction::Disable;
        timer->emission.enabled = false;
        return root;
    });
    // The obstacles have their own builders; registering them here lets one call to Register cover
    // both sets.
    ObstacleTemplates::Register();
}

} // namespace Tessary::Templates
