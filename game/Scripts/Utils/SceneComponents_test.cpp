// The level scene's small components, the demo's state, the music rotator, and the automatic-play tool
// that stays idle in the production configuration.
#include "game/Scripts/Utils/SceneComponents.h"

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/Scripts/Demo/CharacterDemo.h"
#include "game/Scripts/GameGUI/Developer/GameSimulation.h"
#include "game/Scripts/Sound/MusicRotator.h"
#include "game/Scripts/testing/BoardFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tessary::Testing {
namespace {

using engine::LogType;
using Scripts::Utils::ControlLayerBehaviour;

// Each test hands Boot a function that builds its objects and keeps pointers to those it checks
// afterwards. The components are added there, and the frames run later give them their callbacks.
class SceneComponentsTest : public ::testing::Test {
protected:
    engine::testing::EngineFixture fx;
    // The builder runs inside the engine's boot callback, after Create. The default empty function
    // is tested before the call, because calling an empty std::function throws.
    void Boot(const std::function<void()>& build = {}) {
        fx.Create();
        fx.Boot([&](engine::Scene) {
            if (build) build();
        });
    }
};

// Idle lists only layer 1 while Wave lists layers 1 and 2, so the weights show which list ran last
// and that a layer left out of a list is not touched.
TEST_F(SceneComponentsTest, EnteringAStateSetsTheListedLayersWeights) {
    engine::Animator* animator = nullptr;
    Boot([&] {
        animator = engine::GameObject::Create("Character")->AddComponent<engine::Animator>();
        // Layers are addressed by index in the order they are added: the base layer comes first,
        // then Arms is 1 and Face is 2, as the lists below use them.
        const int base = animator->AddLayer("Base Layer");
        animator->AddLayer("Arms", 0);
        animator->AddLayer("Face", 1);
        animator->AddState(base, "Idle");
        animator->AddState(base, "Wave");
        animator->AddState(1, "Arms Idle");
        animator->AddState(2, "Face Idle");
        animator->AddTransition(base, "Idle", "Wave", "wave");
        animator->AddTransition(base, "Wave", "Idle", "rest");
        animator->AddStateBehaviour<ControlLayerBehaviour>(base, "Wave")->layers = {{1, true}, {2, false}};
        animator->AddStateBehaviour<ControlLayerBehaviour>(base, "Idle")->layers = {{1, false}};
    });
    fx.Frames(2);
    // Idle's list sets Arms to 0, the weight it began with, and leaves Face at the 1 it was
    // created with.
    EXPECT_EQ(animator->GetLayerWeight(1), 0);
    EXPECT_EQ(animator->GetLayerWeight(2), 1);
    animator->SetTrigger("wave");
    fx.Frames(2);
    // Entering Wave swaps the two: Arms goes to 1 and Face to 0.
    EXPECT_EQ(animator->GetLayerWeight(1), 1);
    EXPECT_EQ(animator->GetLayerWeight(2), 0);
    animator->SetTrigger("rest");
    fx.Frames(2);
    EXPECT_EQ(animator->GetLayerWeight(1), 0);
    // Face stays at 0 although it began at 1: Idle does not list it, and leaving Wave restores
    // nothing.
    EXPECT_EQ(animator->GetLayerWeight(2), 0);
}

TEST_F(SceneComponentsTest, TheCanvasScalerTakesTheScreenAsItsReferenceResolution) {
    engine::CanvasScaler* scaler = nullptr;
    Boot([&] {
        // Set before the first frame, because ScaleUI reads the screen size only once, in Start.
        engine::Screen::SetResolution(720, 1600);
        auto* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        scaler = canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<Scripts::Utils::ScaleUI>();
    });
    fx.Frame();
    EXPECT_EQ(scaler->referenceResolution, (engine::Vector2{720, 1600}));
}

// Two listeners sit away from the main camera, so the second case shows that all the others are
// switched off and not just the first one found.
TEST_F(SceneComponentsTest, TheListenerSwitchTurnsOffTheMainCamerasListenerOrEveryOther) {
    for (bool turnOffMain : {true, false}) {
        SCOPED_TRACE(turnOffMain ? "the main camera's" : "the others");
        // Each pass boots a new scene, so listeners disabled in the first pass cannot affect the
        // second.
        fx.Shutdown();
        engine::AudioListener *main = nullptr, *other = nullptr, *third = nullptr;
        Boot([&] {
            auto* camera = engine::GameObject::Create("Main Camera");
            camera->SetTag("MainCamera");
            main = camera->AddComponent<engine::AudioListener>();
            other = engine::GameObject::Create("Character Camera")->AddComponent<engine::AudioListener>();
            third = engine::GameObject::Create("Menu")->AddComponent<engine::AudioListener>();
            engine::GameObject::Create("Switch")->AddComponent<Scripts::Utils::AudioListenerSwitch>()->turnOffMainCameraListener = turnOffMain;
        });
        fx.Frame();
        // With turnOffMain true only the main listener ends disabled; with false it is the only
        // one left enabled.
        EXPECT_EQ(main->enabled(), !turnOffMain);
        EXPECT_EQ(other->enabled(), turnOffMain);
        EXPECT_EQ(third->enabled(), turnOffMain);
    }
}

// The element starts at (3, 1) with its centre at (1, 1), which makes the radius 2 and the
// starting angle 0.
TEST_F(SceneComponentsTest, ASpinningElementTurnsAboutItsTargetAndSlowsToAStop) {
    Scripts::Utils::ElementsSpin* spin = nullptr;
    Boot([&] {
        auto* target = engine::GameObject::Create("Centre");
        target->transform()->SetPosition({1, 1, 0});
        auto* element = engine::GameObject::Create("Element");
        element->transform()->SetPosition({3, 1, 0});
        spin = element->AddComponent<Scripts::Utils::ElementsSpin>();
        spin->target = target->transform();
        // Four times the slowing per step, so the element turns for four steps and then stands.
        spin->speed = 0.2f;
    });
    auto* element = spin->transform();
    double turned = 0;
    float expected = 0.2f;
    // Two steps more than the turn needs, to check that the element stays still once its speed is
    // used up.
    for (int step = 0; step < 6; ++step) {
        const engine::Vector3 before = element->position();
        // Called directly, so one pass of the loop is exactly one physics step, whatever the frame
        // time.
        spin->FixedUpdate();
        const engine::Vector3 after = element->position();
        // Still 2 from the centre, turned by the speed it had.
        EXPECT_NEAR(std::hypot(after.x - 1, after.y - 1), 2, 1e-4);
        // The angle about the centre after the step less the one before, in degrees. The whole
        // turn is about 0.5 degrees from angle 0, so the difference never crosses the jump of
        // atan2 at 180.
        const double step_deg = (std::atan2(after.y - 1, after.x - 1) - std::atan2(before.y - 1, before.x - 1)) * 180 / M_PI;
        EXPECT_NEAR(step_deg, expected, 1e-3);
        turned += step_deg;
        // Lowered only after the comparison, as the component turns by its current speed first and
        // slows afterwards.
        expected = std::max(0.0f, expected - 0.05f);
    }
    EXPECT_EQ(spin->speed, 0);
    EXPECT_NEAR(turned, 0.2 + 0.15 + 0.1 + 0.05, 1e-3);
}

TEST_F(SceneComponentsTest, TheObsoletePlayButtonSaysSo) {
    Boot([] { engine::GameObject::Create("Play")->AddComponent<Scripts::Utils::PlayButtonSwitcher>(); });
    // The message comes from Start, so a frame has to run before the log is searched.
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(LogType::Error, "obsolete"));
}

TEST_F(SceneComponentsTest, TheCharacterDemoShowsOneMeshSpawnsOneCharacterAndShowsThreeDecimals) {
    Scripts::Demo::DemoManager* demo = nullptr;
    Scripts::Demo::SpawnCharacter* spawner = nullptr;
    Boot([&] {
        // Registered under the name that the spawner's Prefab uses below, so that Spawn has
        // something to create.
        engine::Prefab::Register("Character", [](engine::Transform* parent) { return engine::GameObject::Create("Character", parent); });
        demo = engine::GameObject::Create("Demo")->AddComponent<Scripts::Demo::DemoManager>();
        demo->meshes = {engine::Ref<engine::GameObject>(engine::GameObject::Create("Mesh A")),
                        engine::Ref<engine::GameObject>(engine::GameObject::Create("Mesh B"))};
        spawner = engine::GameObject::Create("Spawner")->AddComponent<Scripts::Demo::SpawnCharacter>();
        spawner->character = engine::Prefab("Character");
        auto* point = engine::GameObject::Create("Point");
        point->transform()->SetPosition({2, 3, 0});
        spawner->spawnPoint = point->transform();
    });
    demo->SwitchMesh();
    EXPECT_FALSE(demo->meshes[0]->activeSelf());
    EXPECT_TRUE(demo->meshes[1]->activeSelf());
    // There are only two meshes, so index 5 is out of range and the current one must stay at 1.
    demo->ShowMesh(5);
    EXPECT_EQ(demo->current, 1);
    // Held through a Ref and not a plain pointer, because the test asks about this object again
    // after it has been destroyed; a Ref then reads as null.
    engine::Ref<engine::GameObject> first(spawner->Spawn());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform()->position(), (engine::Vector3{2, 3, 0}));
    // A second spawn replaces the first character: after a frame the old reference is empty, while
    // spawned refers to a living one.
    spawner->Spawn();
    fx.Frame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(spawner->spawned);
    // The cases cover padding with zeros (0.25 becomes 0.250) and cutting extra digits (0.12345
    // becomes 0.123).
    for (auto [value, shown] : {std::pair{0.25f, "0.250"}, std::pair{1.0f, "1.000"}, std::pair{0.12345f, "0.123"}})
        EXPECT_EQ(Scripts::Demo::SliderSettings::Shown(value), shown);
}

TEST_F(SceneComponentsTest, TheMusicRotatorCyclesItsSongsAndSwitchesProfiles) {
    using namespace Scripts::Sound;
    MusicRotator* rotator = nullptr;
    SoundBase* sound = nullptr;
    engine::TextLabel* title = nullptr;
    Boot([&] {
        sound = engine::GameObject::Create("Sound")->AddComponent<SoundBase>();
        SoundProfile classic, soft;
        classic.profileName = "Classic";
        soft.profileName = "Soft";
        // Only Soft gets this clip, so finding it on the SoundBase later proves that the profile's
        // sounds were taken over along with its name.
        soft.itemExplosion = engine::AudioClip::Create("soft pop", 0.3f);
        sound->soundProfiles = {classic, soft};
        auto* object = engine::GameObject::Create("Music");
        rotator = object->AddComponent<MusicRotator>();
        rotator->music = {engine::Ref<engine::AudioClip>(engine::AudioClip::Create("song A", 90)),
                          engine::Ref<engine::AudioClip>(engine::AudioClip::Create("song B", 90))};
        rotator->musicSource = object->AddComponent<engine::AudioSource>();
        title = engine::GameObject::CreateUI("Title")->AddComponent<engine::TextLabel>();
        rotator->musicTitle = title;
    });
    fx.Frame();
    // The first call starts song A, not the song after it, and the third wraps from the last song
    // back to the first.
    for (const char* song : {"song A", "song B", "song A"}) {
        rotator->NextBackgroundMusic();
        EXPECT_EQ(title->text(), std::string("Song name: ") + song);
        EXPECT_EQ(rotator->musicSource->clip()->name(), song);
        EXPECT_TRUE(rotator->musicSource->isPlaying());
    }
    EXPECT_TRUE(rotator->SwitchSoundProfile(1));
    EXPECT_EQ(sound->profileName, "Soft");
    EXPECT_EQ(sound->itemExplosion->name(), "soft pop");
    // With two profiles the valid indices are 0 and 1. One past the end and a negative index are
    // both refused, and Soft stays in force.
    EXPECT_FALSE(rotator->SwitchSoundProfile(2));
    EXPECT_FALSE(rotator->SwitchSoundProfile(-1));
    EXPECT_EQ(sound->profileName, "Soft");
}

// Adds nothing of its own; it joins the board helpers to a GoogleTest fixture so that TEST_F can
// use them.
class BoardComponentsTest : public ::testing::Test, public BoardFixture {};

// Checks the outlines in three ways: the number Place returns, the number of times the template
// ran, and the children of each square.
TEST_F(BoardComponentsTest, TheOutlineGoesUnderEveryPlayableSquareOnTheRim) {
    int made = 0;
    // The template counts its own runs, which gives a total that does not depend on what Place
    // reports.
    extraTemplates = [&made] {
        engine::Prefab::Register("Outline3", [&made](engine::Transform* parent) {
            ++made;
            return engine::GameObject::Create("outline3", parent);
        });
    };
    Boot();
    // 5 x 4 with holes on the rim (2) and inside (1): the rim has 14 cells, 12 of them playable.
    Load({"#....", "..#..", ".....", "....#"});
    auto* border = engine::GameObject::Create("Border")->AddComponent<Scripts::Utils::OutlineBorder>();
    border->outline3 = engine::Prefab("Outline3");
    // Place takes rows before columns, so the height 4 goes first and the width 5 second; swapped,
    // it would walk a grid of the wrong shape.
    EXPECT_EQ(border->Place(field->size.y, field->size.x, field), 12);
    EXPECT_EQ(made, 12);
    for (int x = 0; x < field->size.x; ++x)
        for (int y = 0; y < field->size.y; ++y) {
            Square* square = field->GetSquare(x, y);
            if (!square) continue;
            // Searched by name among all the children: the template names its object outline3, and
            // instantiating it adds "(Clone)".
            bool outlined = false;
            for (int i = 0; i < square->transform()->childCount(); ++i)
                outlined = outlined || square->transform()->GetChild(i)->gameObject()->name() == "outline3(Clone)";
            const bool rim = x == 0 || y == 0 || x == field->size.x - 1 || y == field->size.y - 1;
            // Compared in both directions, so an outline on an inner square or in one of the two
            // rim holes fails just as a missing one does.
            EXPECT_EQ(outlined, rim && square->CanMoveIn()) << x << "," << y;
        }
}

TEST_F(BoardComponentsTest, AutomaticPlayNeverRunsInTheProductionConfiguration) {
    Boot();
    Load({"....", "....", "....", "...."});
    auto* simulation = engine::GameObject::Create("Simulation")->AddComponent<Scripts::GameGUI::Developer::GameSimulation>();
    // Switched on and given a level, so that the build configuration alone is what keeps it idle.
    simulation->enable = true;
    simulation->level = 7;
    // An assertion that ends the test, since the checks below mean nothing in a build where
    // automatic play is allowed.
    ASSERT_FALSE(Scripts::GameGUI::Developer::GameSimulation::Allowed()); // this build is production
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "GameSimulation: not run in a production build"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "GameSimulation: " + engine::Application::persistentDataPath()));
    // The tool's entry points are called by hand, followed by a few frames, to show that none of
    // them starts a play.
    simulation->OnConfigFetched();
    simulation->OnLevelLoaded();
    simulation->SetCounter(100, 1, 0, 0);
    fx.Frames(3);
    EXPECT_FALSE(fx.HasLine(LogType::Log, "Got a config!"));
    // The fallback of -1 comes back only if the key holds no other value, so no test level was
    // stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("OpenLevelTest", -1), -1);
    EXPECT_FALSE(field->AI());
    EXPECT_EQ(simulation->played, 0);
}

} // namespace
} // namespace Tessary::Testing
