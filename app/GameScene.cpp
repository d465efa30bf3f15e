/*
 * Builds the whole game scene in code, with no scene file: camera, managers, canvas, popups,
 * boosters, sound and board are created as objects and joined by setting pointers on their
 * components. Register hands the templates and then the Build function to the engine. Build
 * creates each parent before its children and passes the canvas and the level manager on to its
 * helpers. LevelManager is the hub, receiving the counters, popups, boosters and field as each is
 * ready. The sound service is the one part guarded against being made twice, through
 * SoundBase::Instance.
 */
#include "app/GameScene.h"
#include "game/Registration.h"

#include "game/Templates/BoardTemplates.h"
#include "game/Templates/BoosterTemplates.h"
#include "game/Templates/EffectTemplates.h"
#include "game/Templates/PopupTemplates.h"
#include "game/Templates/TargetTemplates.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/rendering/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/Camera/CameraHandler.h"
#include "game/Scripts/GameGUI/Developer/DeveloperDisplays.h"
#include "game/Scripts/GameGUI/GUICounter.h"
#include "game/Scripts/GameGUI/Popups/KVGameHandler.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/GameGUI/Progressbar.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/PolarisTutorialManager.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialManager.h"
#include "game/Scripts/GameGUI/Popups/UnmaskFader.h"
#include "game/Scripts/GameGUI/TargetContainer.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/Boosts/BoostPanel.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Gameplay/Pool/ObjectPooler.h"
#include "game/Scripts/Sound/SoundBase.h"
#include "game/Scripts/Sound/SoundMute.h"

namespace app {

namespace {

// Pins an interface object to a point of its parent (its anchor and pivot both there, (0, 1) the top
// left), at a size and an offset from that point.
void Pin(engine::GameObject* object, engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset) {
    auto* rect = object->rectTransform();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    // With the pivot on the anchor, the offset runs between matching points of object and parent.
    // Something pinned to the top therefore needs a negative y to move inwards, and something
    // pinned to the bottom a positive one.
    rect->SetPivot(anchor);
    // The two anchors coincide, so nothing stretches with the parent and this delta is the full
    // size.
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
}

} // namespace

// Order matters here: several pointers made early are completed further down, and the helpers rely
// on the canvas and the manager already existing.
void GameScene::Build(engine::Scene) {
    using namespace Tessary::Scripts;
    using engine::GameObject;

    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // The board's pivot lies at z 0. Under an orthographic projection the distance of 20 does not
    // change how large things appear.
    cameraObject->transform()->SetPosition({0, 0, -20});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(9);
    cameraObject->AddComponent<engine::AudioListener>();
    // Kept in a local because its two inputs come later: the field area once the canvas exists,
    // and the field at the very end.
    auto* cameraHandler = cameraObject->AddComponent<Camera::CameraHandler>();
    // Kept across scene loads; the copy of a later visit removes itself.
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    BuildSound();

    auto* manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    manager->winTrail = engine::Prefab(Tessary::Templates::EffectTemplates::kTrail);
    auto* pool = GameObject::Create("ObjectPooler")->AddComponent<Pool::ObjectPooler>();
    (void)pool;

    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    // The board's part of the screen: below the targets and counters, above the boosters.
    auto* fieldArea = static_cast<engine::RectTransform*>(GameObject::CreateUI("FieldArea", canvas->transform())->transform());
    fieldArea->SetAnchorMin({0, 0});
    fieldArea->SetAnchorMax({1, 1});
    // The anchors stretch over the whole canvas, so a negative height delta takes that amount off
    // the canvas height while the width stays full. With a centred pivot, half of the margins
    // would go to each end, and the drop then widens the top gap and narrows the bottom one by the
    // same amount.
    fieldArea->SetSizeDelta({0, -kFieldAreaMargins});
    fieldArea->SetAnchoredPosition({0, -kFieldAreaDrop});
    cameraHandler->rect = fieldArea;
    GameObject::Create("SessionCounter")->AddComponent<GameGUI::SessionCounter>();
    // The counters show their value on a text of their own.
    auto counter = [canvas](const char* name) {
        // The text child is already in place when the GUICounter is attached to its parent.
        auto* object = GameObject::CreateUI(name, canvas->transform());
        GameObject::CreateUI("Text", object->transform())->AddComponent<engine::TextLabel>();
        return object->AddComponent<GameGUI::GUICounter>();
    };
    // The interface keeps to the strips above and below the board's area (the counters, targets and
    // star bar above, the boosters below): over the board it would take the taps meant for its blocks.
    manager->score = counter("Score");
    // Covers 20 to 320 from the left edge and 20 to 120 below the top.
    Pin(manager->score->gameObject(), {0, 1}, {300, 100}, {20, -20});
    manager->moves = counter("Moves");
    Pin(manager->moves->gameObject(), {0.5f, 1}, {200, 100}, {0, -20});
    auto* targets = GameObject::CreateUI("Targets", canvas->transform())->AddComponent<GameGUI::TargetContainer>();
    // Starts at 130, just under the moves counter, which ends at 120, and reaches down to 250. The
    // star bar follows from 300 to 340, so a change to one height or offset has to be checked
    // against its neighbours.
    Pin(targets->gameObject(), {0.5f, 1}, {600, 120}, {0, -130});
    targets->targetPrefab = engine::Prefab(Tessary::Templates::TargetTemplates::kTargetWidget);
    // The star bar: its fill and three stars (the third at the bar's end).
    auto* bar = GameObject::CreateUI("Progressbar", canvas->transform());
    Pin(bar, {0.5f, 1}, {400, 40}, {0, -300});
    auto* progress = bar->AddComponent<GameGUI::Progressbar>();
    progress->slider = GameObject::CreateUI("Fill", bar->transform())->AddComponent<engine::Image>();
    progress->animationPrefab = engine::Prefab(Tessary::Templates::TargetTemplates::kStarFlight);
    for (int i = 0; i < GameGUI::Progressbar::kStars; ++i) {
        auto* holder = GameObject::CreateUI("Star" + std::to_string(i + 1), bar->transform());
        // The bar is 400 wide with its pivot in the middle, so a local x of 200 is its right end.
        // The other stars get no position here.
        if (i == GameGUI::Progressbar::kStars - 1) holder->transform()->SetLocalPosition({200, 0, 0});
        auto* star = holder->AddComponent<GameGUI::GUIStar>();
        // The GUIStar sits on the holder and points at a child, so the child can be switched
        // without touching the component's own object.
        star->star = GameObject::CreateUI("Star", holder->transform());
        // Added in creation order, so index 0 is Star1 and the last index is the star at the bar's
        // end.
        progress->stars.emplace_back(star);
    }
    GameObject::Create("TutorialManager")->AddComponent<GameGUI::TutorialManager>();
    BuildMascot();
    auto* regenText = GameObject::CreateUI("RegenText", canvas->transform());
    regenText->SetActive(false);
    manager->regenText = regenText;

    // The popups are templates the manager copies under itself when it shows one, in front of the fader.
    auto* popupRoot = GameObject::CreateUI("Popups", canvas->transform());
    auto* popups = popupRoot->AddComponent<GameGUI::PopupManager>();
    // The fade covers the screen; taps reach the board only through the window cut into it.
    auto* fader = GameObject::CreateUI("Fader", popupRoot->transform())->AddComponent<GameGUI::UnmaskFader>();
    // Opposite corner anchors with a zero size delta give exactly the parent's size. The fader is
    // measured against the popup root, so the root has to be stretched too for the fade to cover
    // the canvas.
    for (engine::GameObject* stretched : {popupRoot, fader->gameObject()}) {
        auto* rect = stretched->rectTransform();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
    }
    fader->SetColor({0, 0, 0, 0});
    // Being transparent is not enough, as the fader also holds back taps; it starts inactive so
    // that the board can be played.
    fader->gameObject()->SetActive(false);
    popups->fader = fader;
    auto* unmask = GameObject::CreateUI("Unmask", fader->transform());
    unmask->SetActive(false);
    popups->unmask = unmask->GetComponent<engine::RectTransform>();
    // The popup manager and the fader share this one rectangle, so moving or resizing it through
    // either changes the same window.
    fader->window = popups->unmask;
    popups->play2 = engine::Prefab(Tessary::Templates::kPlayPopup);
    popups->preComplete = engine::Prefab(Tessary::Templates::kPreCompletePopup);
    popups->win = engine::Prefab(Tessary::Templates::kWinPopup);
    popups->outOfMoves = engine::Prefab(Tessary::Templates::kOutOfMovesPopup);
    popups->lose = engine::Prefab(Tessary::Templates::kLosePopup);
    auto* blocker = GameObject::CreateUI("ActivityBlocker", popupRoot->transform());
    blocker->SetActive(false);
    popups->activityBlocker = blocker;
    // The buttons that go through the SDK's advert gate.
    GameObject::Create("KVGameHandler")->AddComponent<GameGUI::KVGameHandler>();
    // Handed over once the fader, window, blocker and popup templates are all set.
    manager->popupManager = popups;
    BuildBoosters(canvas->transform(), manager);

    // The settings toggles for the music and the sound effects, side by side in the top right corner.
    auto* settings = GameObject::CreateUI("Settings", canvas->transform());
    Pin(settings, {1, 1}, {200, 100}, {-20, -20});
    for (bool music : {true, false}) {
        auto* object = GameObject::CreateUI(music ? "MusicToggle" : "SoundToggle", settings->transform());
        auto* rect = object->rectTransform();
        // Music takes the left half and sound effects the right: in the 200 by 100 settings box
        // each toggle is 100 by 100.
        rect->SetAnchorMin({music ? 0.0f : 0.5f, 0});
        rect->SetAnchorMax({music ? 0.5f : 1.0f, 1});
        rect->SetSizeDelta({0, 0});
        object->AddComponent<engine::Toggle>();
        auto* mute = object->AddComponent<Sound::SoundMute>();
        mute->Music = music;
        // The opposite of Music, so each toggle governs exactly one of the two.
        mute->SoundEffect = !music;
        mute->canvasRenderer = object->AddComponent<engine::Image>();
    }

    BuildDeveloperDisplays(canvas->transform());

    // The board sits a little below the middle, under the targets and counters.
    auto* pivot = GameObject::Create("FieldPivot");
    pivot->transform()->SetPosition({0, -0.5f, 0});
    auto* field = GameObject::Create("Field")->AddComponent<LevelHandle::Field>();
    // The pivot is a separate object, not the field's parent; the field only refers to its
    // transform.
    field->fieldPivot = pivot->transform();
    field->squarePrefab = engine::Prefab(Tessary::Templates::BoardTemplates::kSquare);
    manager->field = field;
    cameraHandler->field = field;
}

void GameScene::BuildMascot() {
    using namespace Tessary::Scripts::GameGUI;
    using engine::GameObject;
    // The tutorial's mascot: shown per step; it talks, claps and lands through its animator.
    auto* mascot = GameObject::Create("Polaris")->AddComponent<PolarisTutorialManager>();
    // A child of the tutorial manager's object, so the figure can be hidden while the manager
    // itself stays active.
    auto* figure = GameObject::Create("PolarisCharacter", mascot->transform());
    auto* animator = figure->AddComponent<engine::Animator>();
    const int layer = animator->AddLayer("Base Layer");
    for (const char* state : {"Idle", "Talk", "Clap", "Landing"}) animator->AddState(layer, state, {}, 0.0f);
    // Each trigger bears the name of the state it leads to. Idle has a state but gets no trigger,
    // so a new gesture needs an entry in both lists.
    for (const char* trigger : {"Talk", "Clap", "Landing"}) animator->AddTransition(layer, "", trigger, trigger);
    figure->AddComponent<PolarisAnimationManager>()->animator = animator;
    // The same animator that PolarisAnimationManager holds; both drive one figure.
    mascot->polarisAnim = animator;
    mascot->polarisObject = figure;
    figure->SetActive(false);
}

// Makes one button per entry of kInLevelBoosters, in table order, and lists it with both the panel
// and the level manager.
void GameScene::BuildBoosters(engine::Transform* canvas, Tessary::Scripts::LevelManager* manager) {
    using namespace Tessary::Scripts::Boosts;
    using engine::GameObject;
    // The pot flies above the popups during a tutorial.
    engine::SortingLayer::Define("Popups");
    auto* panel = GameObject::CreateUI("Boosters", canvas)->AddComponent<BoostPanel>();
    Pin(panel->gameObject(), {0.5f, 0}, {800, 160}, {0, 20});
    int n = 0;
    for (auto [type, iconName] : kInLevelBoosters) {
        // The counter rises before it is used, so the names begin at "booster_button 1".
        auto* object = GameObject::CreateUI("booster_button " + std::to_string(++n), panel->transform());
        // Set up before it wakes: an enabled button reads its type's stored count.
        object->SetActive(false);
        object->SetTag("Booster");
        auto* button = object->AddComponent<BoostButton>();
        button->boostType = type;
        auto* icon = GameObject::CreateUI("icon", object->transform())->AddComponent<engine::Image>();
        icon->SetSprite(engine::SpriteCatalog::Get(iconName));
        button->icon = icon;
        button->guiCounter = GameObject::CreateUI("count", object->transform())->AddComponent<engine::TextLabel>();
        auto* lock = GameObject::CreateUI("lock", object->transform());
        lock->SetActive(false);
        button->lockObject = lock;
        // The handlers capture these handles instead of raw pointers and test them on each call,
        // so a click or selection arriving when the handle is empty does nothing.
        engine::Ref<BoostButton> held(button);
        engine::Ref<BoostPanel> heldPanel(panel);
        object->AddComponent<engine::Button>()->onClick += rt::Delegate<>([held] {
            if (held) held->SpendBoostGame();
        });
        // The panel is told that a button was selected, but not which one, since the call carries
        // no argument.
        button->OnSelected += rt::Delegate<>([heldPanel] {
            if (heldPanel) heldPanel->Selected();
        });
        button->OnUnSelected += rt::Delegate<>([heldPanel] {
            if (heldPanel) heldPanel->UnSelected();
        });
        panel->buttons.emplace_back(button);
        manager->boosters.emplace_back(button);
        // Must stay last: by now the type, icon, count label, lock and handlers are all in place.
        object->SetActive(true);
    }
}

void GameScene::BuildSound() {
    using namespace Tessary::Scripts::Sound;
    using engine::GameObject;
    // One sound service for the whole run, made on the first visit with its mixer and clips.
    if (!SoundBase::Instance()) {
        auto* object = GameObject::Create("SoundBase");
        auto* sound = object->AddComponent<SoundBase>();
        sound->_soundAudioSource = object->AddComponent<engine::AudioSource>();
        // A second source of the same type on the same object, so each is stored from its own
        // AddComponent call; a lookup by type could not tell them apart.
        sound->_prioritySoundAudioSource = object->AddComponent<engine::AudioSource>();
        auto* mixer = engine::AudioMixer::Create("GameMixer");
        mixer->ExposeParameter(SoundBase::kSoundVolume);
        mixer->ExposeParameter(SoundBase::kMusicVolume);
        sound->audioMixer = mixer;
        // Music and effects share one mixer and are told apart by the two exposed volume
        // parameters.
        sound->audioMixerMusic = mixer;
        // A failed load is logged and the build carries on, leaving the service without these
        // profiles. Later visits skip this block while the service exists, so they do not load the
        // table again.
        if (auto* table = engine::Resources::Load<SoundProfiles>(SoundProfiles::kPath)) sound->LoadProfiles(*table);
        else engine::Console::LogError(std::string("GameScene: the sound table ") + SoundProfiles::kPath + " could not be read.");
    }
    // Outside the guard, so a handler is made on every build of the scene, unlike the service.
    GameObject::Create("GameSoundHandler")->AddComponent<GameSoundHandler>();
}

void GameScene::BuildDeveloperDisplays(engine::Transform* canvas) {
    using namespace Tessary::Scripts::GameGUI::Developer;
    using engine::GameObject;
    // Hidden unless remote configuration switches the developer displays on.
    auto* panel = GameObject::CreateUI("Developer", canvas);
    // Lines up with the score's left edge and starts 10 below its bottom, at 130 against 120.
    Pin(panel, {0, 1}, {200, 120}, {20, -130});
    auto* fpsObject = GameObject::CreateUI("FPS", panel->transform());
    fpsObject->SetActive(false);
    // The component goes on the panel, which stays active, and not on the hidden text it refers
    // to. RandomizeUI below follows the same pattern.
    auto* fps = panel->AddComponent<FPSCounter>();
    fps->FPSObject = fpsObject;
    fps->FPSText = fpsObject->AddComponent<engine::TextLabel>();
    auto* spawnObject = GameObject::CreateUI("RandomizeBlockSpawn", panel->transform());
    spawnObject->SetActive(false);
    auto* randomize = panel->AddComponent<RandomizeUI>();
    randomize->textObject = spawnObject;
    randomize->status = GameObject::CreateUI("Status", spawnObject->transform())->AddComponent<engine::TextLabel>();
    auto* toggleObject = GameObject::CreateUI("Toggle", spawnObject->transform());
    // The right side of an assignment is evaluated first since C++17, so the Toggle is on the
    // object before ToggleBlockSpawn is added.
    toggleObject->AddComponent<ToggleBlockSpawn>()->toggleOn = toggleObject->AddComponent<engine::Toggle>();
}

void GameScene::Register() {
    // Comes first because Build refers to these templates through engine::Prefab.
    Tessary::RegisterTemplates();
    // Build is passed as a function and not called here; no object exists until the scene is
    // built.
    engine::SceneManager::RegisterScene(kSceneName, Build);
}

} // namespace app
