// The level's targets and stars on a small board: collected sprites flying to their widget and counted on
// arrival, items that drop away instead, the widget container, the star bar and the interface counters.
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/TimelinePlayer.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/GameGUI/GUICounter.h"
#include "game/Scripts/GameGUI/Progressbar.h"
#include "game/Scripts/GameGUI/StarAnimation.h"
#include "game/Scripts/GameGUI/TargetContainer.h"
#include "game/Scripts/GameGUI/TargetObject.h"
#include "game/Scripts/Gameplay/Items/Icon.h"
#include "game/Scripts/Gameplay/Items/IconEditor.h"
#include "game/Scripts/testing/BoardFixture.h"
#include "game/Templates/BoardTemplates.h"
#include "game/Templates/ObstacleTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tessary::Testing {
namespace {

using engine::LogType;
using Scripts::GameGUI::GUICounter;
using Scripts::GameGUI::GUIStar;
using Scripts::GameGUI::Progressbar;
using Scripts::GameGUI::SessionCounter;
using Scripts::GameGUI::StarAnimation;
using Scripts::GameGUI::TargetContainer;
using Scripts::GameGUI::TargetObject;

using engine::testing::FramesFor;
// SetUp registers the template under this name, and the star bar's tests hand the same name to the
// bar as its animationPrefab.
constexpr const char* kStarFlight = "Test/StarFlight";

// Records the order in which stars were shown.
class ShownOrder : public engine::Component {
public:
    // Static, so the list is shared by all stars and outlives a test; SetUp and MakeBar clear it.
    static inline std::vector<int> shown;
    int index = 0;
    void OnEnable() override { shown.push_back(index); }
};

class TargetsTest : public ::testing::Test, public BoardFixture {
protected:
    // Colour 0 and colour 2 blocks as targets.
    BoardOptions boardOptions;
    // The templates callback is assigned before Boot, and boardOptions must be complete by then
    // too. A derived fixture can fill it in its constructor, which GoogleTest runs before SetUp.
    void SetUp() override {
        extraTemplates = [] {
            engine::Prefab::Register(kStarFlight, [](engine::Transform* parent) {
                auto* root = engine::GameObject::Create("StarFlight", parent);
                auto* timeline = root->AddComponent<engine::TimelinePlayer>();
                // The flight must not start by itself: the clip's start reads targetPos, which is
                // set only after the object has been made.
                timeline->playOnAwake = false;
                root->AddComponent<StarAnimation>()->AddClipTo(*timeline, 0, 1);
                return root;
            });
        };
        Boot(boardOptions);
        fx.WriteResource("Targets/Color2.json",
                         R"({"action": 2, "targetSprites": [{"icon": ")" + SpriteId(2) + R"(", "uiSprite": true}]})");
        ShownOrder::shown.clear();
    }

    // The standard board with targets: (kind, count) pairs; the level is played.
    void Play(const std::vector<std::pair<std::string, int>>& targets, const std::string& stars = "[100, 200, 300]") {
        std::string list;
        for (const auto& [kind, count] : targets) {
            if (!list.empty()) list += ", ";
            // The pair ("Targets/Color0", 2) becomes a target of that kind with the values [2].
            list += R"({"index": 0, "target": ")" + kind + R"(", "count": {"values": [)" + std::to_string(count) + "]}}";
        }
        // Columns come first in At(column, row). The top left 2 by 2 square is colour 0, At(3, 0)
        // is colour 1, colour 3 fills five cells and colour 5 none.
        LoadJson(LevelJson({"00112", "00112", "22330", "22330", "11003"}, 4, 0,
                           R"(, "stars": )" + stars + R"(, "targets": [)" + list + "]"));
        // The container finds the loaded level when it is switched on.
        auto* object = engine::GameObject::Create("Targets");
        // Kept off while it is set up, so that OnEnable runs once, with the position in place and
        // the level already loaded.
        object->SetActive(false);
        object->transform()->SetPosition({3, 6, 0});
        container = object->AddComponent<TargetContainer>();
        object->SetActive(true);
        // No frame has passed since the container was switched on, so the widgets must come from
        // the coroutine's first step.
        EXPECT_EQ(levelManager->targetObjects.size(), targets.size());
        levelManager->SetGameState(GameState::Playing);
    }
    // The manager's list has the order of the targets passed to Play, and at() throws on a bad
    // index.
    TargetObject* Widget(size_t i = 0) const { return levelManager->targetObjects.at(i).Get(); }
    // The tag is written out rather than taken from kFlightTag, so a change of the constant shows
    // up as a failure.
    static std::vector<engine::GameObject*> Flights() { return engine::GameObject::FindGameObjectsWithTag("AnimatedTarget"); }
    GameState State() const { return levelManager->GameState(); }

    TargetContainer* container = nullptr;
};

// --- collecting ----------------------------------------------------------------------------------------

TEST_F(TargetsTest, TwoSpritesOfOneMoveFlyToTheWidgetAndTheSecondArrivalEndsTheLevel) {
    Play({{"Targets/Color0", 2}});
    Item* first = At(0, 0);
    const engine::Vector3 from = first->transform()->position();
    // Both ends of the flight are noted before the block is destroyed; the share of the way
    // covered is worked out from them below.
    const engine::Vector3 to = Widget()->transform()->position();
    ++levelManager->moveCounter;
    first->DestroyItemStart();
    // The second block goes in the same frame, so both copies are under way before either one
    // arrives.
    At(1, 0)->DestroyItemStart();

    auto flights = Flights();
    ASSERT_EQ(flights.size(), 2u);
    for (auto* flight : flights) {
        EXPECT_EQ(flight->name(), "target_sprite");
        auto* renderer = flight->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sprite(), engine::SpriteCatalog::Get(SpriteId(0)));
        EXPECT_EQ(renderer->sortingLayerName(), "UI");
        EXPECT_EQ(renderer->sortingOrder(), 10);
    }
    EXPECT_EQ(Widget()->count, 2) << "counted only on arrival";

    // A quarter of a second in, a quartic ease-in has covered (1/2)^4 of the way (give or take a frame).
    engine::Ref<engine::GameObject> watched(flights[0]);
    fx.Frames(15);
    ASSERT_TRUE(watched);
    const float share = (watched->transform()->position().x - from.x) / (to.x - from.x);
    // Fifteen frames are half of the thirty that the 0.5 s flight takes, so the expected share is
    // 0.0625. One frame either way gives about 0.047 and 0.081.
    EXPECT_GT(share, std::pow(14.0f / 30, 4.0f) - 0.001f);
    EXPECT_LT(share, std::pow(16.0f / 30, 4.0f) + 0.001f);
    EXPECT_GT(std::abs(watched->transform()->eulerAngles().z), 1.0f) << "it spins";
    EXPECT_EQ(State(), GameState::Playing);

    // The first arrival leaves a count of 1 and the level playing; the second brings 0, and the
    // check it makes moves the level to PreWin.
    ASSERT_TRUE(fx.RunUntil([&] { return State() == GameState::PreWin; }, FramesFor(0.5)));
    EXPECT_EQ(Widget()->count, 0);
    EXPECT_TRUE(Widget()->done);
    // The copy is destroyed in the tween's completion, and the extra frame lets that destruction
    // take effect.
    fx.Frame();
    EXPECT_TRUE(Flights().empty()) << "the copies go on arrival";
}

// One run of the arrival test: target sprites are asked for and sent sprites destroyed at once.
// arrivals is shorter than sent when late sprites are ignored.
struct ArrivalCase {
    const char* name;
    int target;
    int sent;
    // (count, state) seen by each arrival's callback.
    std::vector<std::pair<int, GameState>> arrivals;
};

class TargetArrivalTest : public TargetsTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(TargetArrivalTest, EachArrivalCountsAndChecksTheLevelAndOneArrivingAtZeroIsIgnored) {
    const auto& c = GetParam();
    Play({{"Targets/Color0", c.target}});
    std::vector<std::pair<int, GameState>> seen;
    // The sprites are raised directly on the event with no item, so neither an editor icon nor a
    // drop can play a part.
    for (int i = 0; i < c.sent; ++i)
        levelManager->DestroySpriteEvent(engine::SpriteCatalog::Get(SpriteId(0)), {-2, 2, 0}, nullptr,
                                         [&](bool) { seen.emplace_back(Widget()->count, State()); });
    // Each of them flies, even two for a target of 1, because the count does not move until the
    // first arrival.
    EXPECT_EQ(Flights().size(), static_cast<size_t>(c.sent));
    fx.Frames(FramesFor(TargetObject::kFlightSeconds));
    // The callback runs after the level check, which is why the arrival that brings 0 already sees
    // PreWin.
    EXPECT_EQ(seen, c.arrivals);
    // Two sent for a target of 1 would give -1; the late arrival is ignored, so the count stays at
    // 0.
    EXPECT_EQ(Widget()->count, std::max(0, c.target - c.sent));
}

// In TwoForOne the second sprite finds the count at 0 on arrival, so its callback is not called
// and only one pair is recorded.
INSTANTIATE_TEST_SUITE_P(
    Arrivals, TargetArrivalTest,
    ::testing::Values(ArrivalCase{"TwoOfThree", 3, 2, {{2, GameState::Playing}, {1, GameState::Playing}}},
                      ArrivalCase{"TwoOfTwo", 2, 2, {{1, GameState::Playing}, {0, GameState::PreWin}}},
                      ArrivalCase{"TwoForOne", 1, 2, {{0, GameState::PreWin}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TargetsTest, ASpriteNoTargetCountsDropsAwayOnceWhenItsItemFallsAfterAndOtherwiseNothingFlies) {
    // Two widgets listen, so each destroyed block is offered to both, which is what could send a
    // drop twice.
    Play({{"Targets/Color0", 3}, {"Targets/Color2", 3}});
    // A colour 1 block away from the middle column, so the drop's pull toward x = 0 shows.
    Item* plain = At(0, 4);
    ++levelManager->moveCounter;
    plain->DestroyItemStart();
    // This block does not have fallAfter set, so it neither counts nor drops.
    EXPECT_TRUE(Flights().empty()) << "a sprite no target counts is not collected";

    // Column 3 of the top row is colour 1, which neither target lists.
    Item* dropping = At(3, 0);
    dropping->fallAfter = true;
    const engine::Vector3 at = dropping->transform()->position();
    // The share across is divided by this x further down, and at x = 0 there would be no sideways
    // pull to measure.
    ASSERT_NE(at.x, 0.0f);
    ++levelManager->moveCounter;
    dropping->DestroyItemStart();
    auto flights = Flights();
    ASSERT_EQ(flights.size(), 1u) << "two widgets, one drop";
    EXPECT_TRUE(dropping->fallAnimated);

    // Toward (x (1 − r), y − 8) with r in [0.1, 0.5]: the share of the way down gives the share across.
    engine::Ref<engine::GameObject> drop(flights[0]);
    // Thirty-six frames are 0.6 s of the 0.7 s drop. With the quartic ease-in that is (6/7)^4,
    // about 0.54 of the way, or some 4.3 of the 8 units down.
    fx.Frames(36);
    ASSERT_TRUE(drop);
    const engine::Vector3 now = drop->transform()->position();
    const float progress = (at.y - now.y) / TargetObject::kDropDepth;
    ASSERT_GT(progress, 0.05f);
    // On the way x is at.x (1 - r progress), solved here for r. With at.x = 1, progress 0.54 and
    // now.x = 0.838, r is 0.162 / 0.54 = 0.3.
    const float r = (at.x - now.x) / (at.x * progress);
    EXPECT_GE(r, 0.1f - 0.01f);
    EXPECT_LE(r, 0.5f + 0.01f);
    ASSERT_TRUE(fx.RunUntil([] { return Flights().empty(); }, FramesFor(TargetObject::kDropSeconds)));
    // A drop only looks like a collected sprite; both counts must be untouched.
    EXPECT_EQ(Widget(0)->count, 3);
    EXPECT_EQ(Widget(1)->count, 3);
}

TEST_F(TargetsTest, ATemplateTargetCountsAnItemByItsFirstEditorIcon) {
    // Its sprite list comes from the template's icons.
    fx.WriteResource("Targets/BoxByTemplate.json", std::string(R"({"action": 2, "prefab": ")") +
                                                       Templates::ObstacleTemplates::kBox +
                                                       R"(", "prefabTexture": [{"icon": "box", "uiSprite": true}]})");
    Play({{"Targets/BoxByTemplate", 5}});
    engine::Sprite* box = engine::SpriteCatalog::Get("box");
    ASSERT_EQ(Widget()->targetBind.sprites, std::vector<engine::Ref<engine::Sprite>>{box});
    // The widget's icon, as its template shows the target's first sprite.
    Widget()->image = engine::GameObject::CreateUI("Icon", Widget()->transform())->AddComponent<engine::Image>();
    Widget()->image->SetSprite(box);

    // The cases share one widget and differ only in the icons of the destroyed item.
    struct Case {
        const char* name;
        std::vector<const char*> icons; // the item's editor icons; none: no editor
        bool withEditor, counts;
    };
    // The second case has the right icon in second place and must not count, since only the first
    // icon is compared.
    for (const Case& c : {Case{"its first icon is the widget's", {"box", "fish"}, true, true},
                          Case{"its first icon differs", {"fish", "box"}, true, false},
                          Case{"no editor icons", {}, true, false}, Case{"no editor", {}, false, false}}) {
        SCOPED_TRACE(c.name);
        auto* object = engine::GameObject::Create("Marked");
        auto* item = object->AddComponent<Item>();
        if (c.withEditor) {
            auto* editor = object->AddComponent<Scripts::Items::IconEditor>();
            for (const char* id : c.icons) editor->icons.emplace_back(engine::SpriteCatalog::Get(id));
        }
        // Read afresh for each case, because the case that counts lowers the shared widget's count
        // from 5 to 4.
        const int before = Widget()->count;
        // The item went showing a sprite the target does not list.
        levelManager->DestroySpriteEvent(engine::SpriteCatalog::Get("box_cracked"), {-2, 2, 0}, item, {});
        auto flights = Flights();
        // The item has no fallAfter set, so a sprite that does not count must cause no flight of
        // either kind.
        ASSERT_EQ(flights.size(), c.counts ? 1u : 0u);
        if (c.counts) { EXPECT_EQ(flights[0]->GetComponent<engine::SpriteRenderer>()->sprite(), box) << "the icon flies"; }
        // The extra frame lets the copy go, so that the next case starts with no flights to be
        // found.
        fx.Frames(FramesFor(TargetObject::kFlightSeconds) + 1);
        EXPECT_EQ(Widget()->count, before - (c.counts ? 1 : 0));
        engine::Object::DestroyImmediate(object);
    }
}

TEST_F(TargetsTest, ABlockShowingItsBonusHintFliesWithIt) {
    Play({{"Targets/Color0", 2}});
    Item* block = At(0, 0);
    auto* hint = block->GetComponentInChildren<Scripts::Items::Icon>();
    ASSERT_NE(hint, nullptr);
    // The hint has to be showing before the block is destroyed, because the flight copies its
    // sprite at that moment.
    engine::Sprite* hintSprite = engine::SpriteCatalog::Get(Templates::BoardTemplates::HintSprite(1, 0));
    hint->spriteRenderer->SetSprite(hintSprite);
    ++levelManager->moveCounter;
    block->DestroyItemStart();
    auto flights = Flights();
    ASSERT_EQ(flights.size(), 1u);
    // The hint's copy is a child of the flying sprite, so it moves and spins along with it.
    auto* icon = flights[0]->transform()->Find("icon");
    ASSERT_NE(icon, nullptr);
    auto* iconRenderer = icon->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(iconRenderer->sprite(), hintSprite);
    EXPECT_EQ(iconRenderer->sortingLayerName(), "UI");
    // One above the order of 10 that the block's copy uses, so the hint is drawn over the block.
    EXPECT_EQ(iconRenderer->sortingOrder(), 11);
}

// --- widgets -------------------------------------------------------------------------------------------

TEST_F(TargetsTest, AWidgetShowsItsCountAndTickAndABoardCountedOneHidesAtZero) {
    fx.WriteResource("Targets/Color5Board.json",
                     R"({"action": 0, "countFromField": true, "targetSprites": [{"icon": ")" + SpriteId(5) + R"(", "uiSprite": true}]})");
    fx.WriteResource("Targets/Color3Board.json",
                     R"({"action": 0, "countFromField": true, "targetSprites": [{"icon": ")" + SpriteId(3) + R"(", "uiSprite": true}]})");
    // The counts of 1 for the two board-counted targets are placeholders: binding replaces them
    // with what the board holds.
    Play({{"Targets/Color0", 2}, {"Targets/Color5Board", 1}, {"Targets/Color3Board", 1}});
    TargetObject* plain = Widget(0);
    // The container has no template here, so its widgets are plain and the test supplies the label
    // and the tick.
    auto* label = engine::GameObject::Create("Count")->AddComponent<engine::TextLabel>();
    auto* tick = engine::GameObject::Create("Check");
    plain->countUI = label;
    plain->check = tick;
    plain->SetCount(1);
    EXPECT_EQ(label->text(), "1");
    EXPECT_FALSE(tick->activeSelf());
    plain->SetCount(0);
    EXPECT_EQ(label->text(), "0");
    EXPECT_TRUE(tick->activeSelf());
    EXPECT_TRUE(plain->done);
    plain->SetCount(2);
    EXPECT_FALSE(tick->activeSelf()) << "a count that rises takes the tick away";
    EXPECT_FALSE(plain->done);

    // No colour 5 on the board: met at once and hidden; colour 3 counts what the board holds.
    EXPECT_EQ(Widget(1)->count, 0);
    EXPECT_TRUE(Widget(1)->done);
    EXPECT_FALSE(Widget(1)->gameObject()->activeSelf());
    // Taken from the board as it stands, not fixed at the layout's five, so the expectation holds
    // whatever the board shows.
    int threes = 0;
    for (const auto& row : Colors()) threes += static_cast<int>(std::count(row.begin(), row.end(), '3'));
    EXPECT_EQ(Widget(2)->count, threes);
    // The painted block was not colour 3 before, so the board holds exactly one more.
    Paint({"3"});
    // Painting destroys no sprite, so the widget learns of the new block only through this
    // refresh.
    levelManager->UpdateTargets();
    EXPECT_EQ(Widget(2)->count, threes + 1) << "a board count can rise again";
}

TEST_F(TargetsTest, AFailWidgetHidesItselfOnceItsTargetIsMet) {
    Play({{"Targets/Color0", 2}});
    auto* widget = engine::GameObject::Create("Fail")->AddComponent<Scripts::GameGUI::TargetObjectFail>();
    // This widget is made outside the container, so it is bound by hand. That comes before the
    // first frame, as an unbound count of 0 would hide it.
    widget->TargetBind(field->targets.at(0));
    fx.Frame();
    EXPECT_TRUE(widget->gameObject()->activeSelf());
    widget->SetCount(0);
    // Hiding happens in Update, not in SetCount, so a frame has to pass first.
    fx.Frame();
    EXPECT_FALSE(widget->gameObject()->activeSelf());
}

TEST_F(TargetsTest, ANewLevelsWidgetsReplaceTheOldOnesAtOnce) {
    Play({{"Targets/Color0", 2}});
    TargetObject* old = Widget();
    // Calls the rebuild directly with the same targets, which stands for the next level's load
    // without loading one.
    container->AddTargets(field->targets);
    ASSERT_EQ(levelManager->targetObjects.size(), 1u);
    // The old widget still exists until the frame ends, so the new one cannot have been given the
    // same address.
    EXPECT_NE(Widget(), old);
    // Within the same frame the old widget no longer collects.
    levelManager->DestroySpriteEvent(engine::SpriteCatalog::Get(SpriteId(0)), {}, nullptr);
    // Two flights would mean that the old widget was still listening.
    EXPECT_EQ(Flights().size(), 1u);
}

TEST_F(TargetsTest, APreviewShowsTheDisplayedLevelsTargetsWithoutListingThem) {
    fx.WriteResource("Levels/Level_1.json",
                     LevelJson({"01", "23"}, 4, 0,
                               R"(, "targets": [{"index": 0, "target": "Targets/Color0", "count": {"values": [4]}},
                                                {"index": 1, "target": "Targets/Color2", "count": {"values": [6]}}])"));
    auto* object = engine::GameObject::Create("Preview");
    // tempGUI must be set before OnEnable reads it; otherwise the container would wait for the
    // running level instead.
    object->SetActive(false);
    auto* preview = object->AddComponent<TargetContainer>();
    preview->tempGUI = true;
    object->SetActive(true);
    // A preview builds inside OnEnable, so the widgets are there without a frame passing.
    ASSERT_EQ(preview->widgets().size(), 2u);
    EXPECT_EQ(preview->widgets()[0]->count, 4);
    EXPECT_EQ(preview->widgets()[1]->count, 6);
    // No level was played in this test, so an entry in the list could only come from the preview.
    EXPECT_TRUE(levelManager->targetObjects.empty());
}

// --- the star bar --------------------------------------------------------------------------------------

class StarBarTest : public TargetsTest {
protected:
    // Set by MakeBar, which the tests call after Play so that the level's star thresholds are
    // there when InitBar places the stars.
    Progressbar* bar = nullptr;
    void MakeBar() {
        auto* object = engine::GameObject::CreateUI("Progressbar");
        object->rectTransform()->SetSizeDelta({400, 40});
        bar = object->AddComponent<Progressbar>();
        bar->animationPrefab = engine::Prefab(kStarFlight);
        for (int i = 0; i < Progressbar::kStars; ++i) {
            auto* holder = engine::GameObject::CreateUI("Star" + std::to_string(i), object->transform());
            // A height other than 0 lets the tests see that placing a star changes only its x.
            holder->transform()->SetLocalPosition({0, 7, 0});
            auto* star = holder->AddComponent<GUIStar>();
            auto* shown = engine::GameObject::Create("Star", holder->transform());
            // The component may be enabled before index is assigned, so what is recorded while
            // building means nothing; the list is cleared at the end.
            shown->AddComponent<ShownOrder>()->index = i;
            star->star = shown;
            bar->stars.emplace_back(star);
        }
        // Called by hand once the stars are in the list, since the component was added before they
        // existed.
        bar->InitBar();
        ShownOrder::shown.clear();
    }
};

TEST_F(StarBarTest, StarsSitAtTheirThresholdsShareOfTheBar) {
    Play({{"Targets/Color0", 3}}, "[1000, 2000, 4000]");
    MakeBar();
    // The bar is 400 wide about its centre: 1000 / 4000 of 400 is 100, less the half width of 200
    // gives -100. In the same way 2000 gives 200 - 200 = 0.
    EXPECT_FLOAT_EQ(bar->stars[0]->transform()->localPosition().x, -100);
    EXPECT_FLOAT_EQ(bar->stars[1]->transform()->localPosition().x, 0);
    EXPECT_FLOAT_EQ(bar->stars[0]->transform()->localPosition().y, 7) << "a star keeps its height";
    // The highest threshold is the full length of the bar.
    EXPECT_FLOAT_EQ(bar->sliderMaxValue, 4000);
    for (auto& star : bar->stars) EXPECT_FALSE(star->isShown());
}

TEST_F(StarBarTest, AScoreJumpPastTwoThresholdsAwardsBothStarsInOrderAfterTheirFlights) {
    Play({{"Targets/Color0", 3}}, "[1000, 2000, 4000]");
    MakeBar();
    // The flights start from the last touch; (4, -4) is away from the stars, so the way flown can
    // be measured.
    levelManager->lastTouchPosition = {4, -4, 0};
    // 2500 passes 1000 and 2000 in one step but not 4000, so two stars are due and the third is
    // not.
    score->IncrementValue(2500);
    EXPECT_FLOAT_EQ(bar->sliderValue, 2500);
    // The award is noted at once, while showing the star waits for its flight to end.
    EXPECT_EQ(bar->starsAwarded, (std::array<bool, 3>{true, true, false}));
    auto flights = engine::Object::FindObjectsOfType<StarAnimation>();
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(bar->GetStarsEarned(), 0) << "stars show when their flights end";

    // Half way through its one-second clip a flight is half way from the touch to its star.
    engine::Ref<StarAnimation> flight(flights[0]);
    fx.Frames(30);
    ASSERT_TRUE(flight);
    // The flights may be found in either order, so the target's x tells which star this one is
    // heading for.
    const engine::Vector3 star = flight->targetPos.x == bar->stars[0]->transform()->position().x
                                     ? bar->stars[0]->transform()->position()
                                     : bar->stars[1]->transform()->position();
    const double t = flight->GetComponent<engine::TimelinePlayer>()->time();
    // The tolerance is a little over one frame, which is about 0.017 s.
    EXPECT_NEAR(t, 0.5, 0.02);
    // For a star at (0, 7) and t = 0.5 the flight would be at (4 - 2, -4 + 5.5), that is (2, 1.5).
    EXPECT_NEAR(flight->transform()->position().x, 4 + (star.x - 4) * t, 0.01);
    EXPECT_NEAR(flight->transform()->position().y, -4 + (star.y + 4) * t, 0.01);

    // Half of the one-second clip is left, and 0.6 s allows some frames to spare.
    ASSERT_TRUE(fx.RunUntil([&] { return bar->GetStarsEarned() == 2; }, FramesFor(0.6)));
    // Both flights take equally long, so this checks that the stars still appear in order, the
    // lower threshold first.
    EXPECT_EQ(ShownOrder::shown, (std::vector<int>{0, 1}));
    EXPECT_FALSE(bar->stars[2]->isShown());
    fx.Frame();
    EXPECT_TRUE(engine::Object::FindObjectsOfType<StarAnimation>().empty());

    // Stars once awarded stay awarded: more score sends no flight for them.
    score->IncrementValue(100);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<StarAnimation>().empty());
    score->SetValue(4000);
    // Reaching a threshold exactly is enough, and only the third star is still to be sent.
    EXPECT_EQ(engine::Object::FindObjectsOfType<StarAnimation>().size(), 1u);
    EXPECT_EQ(levelManager->level->stars.GetEarnedStars(score->value), 3)
        << "the level's stars follow the score, not the bar's flights";
}

// --- counters ------------------------------------------------------------------------------------------

class CountersTest : public TargetsTest {
protected:
    // The options are filled in the constructor because SetUp hands them to Boot. The 250 coins
    // are the default that the stored-counter test expects.
    CountersTest() {
        boardOptions.gameSettings = R"({"failAttempts": 1, "coins": 250,
            "fallingCurve": {"keys": [{"time": 0, "value": 10}, {"time": 1, "value": 10}]}})";
    }
    // A counter made the way a scene makes it: fields set before it wakes.
    GUICounter* MakeCounter(const std::string& saveName, const std::string& defaultField) {
        auto* object = engine::GameObject::Create("Counter");
        // The fields are assigned while the object is off, so the counter finds them when it
        // wakes.
        object->SetActive(false);
        engine::GameObject::Create("Text", object->transform())->AddComponent<engine::TextLabel>();
        auto* counter = object->AddComponent<GUICounter>();
        counter->saveName = saveName;
        counter->defaultField = defaultField;
        object->SetActive(true);
        return counter;
    }
};

TEST_F(CountersTest, ACounterNeverShowsBelowZero) {
    struct Case {
        const char* what;
        // Taking 10 from 3 would give -7, and adding -10 the same; both have to end at 0.
        int start;
        std::function<void(GUICounter&)> change;
        int expected;
    };
    const Case cases[] = {
        {"set to -5", 0, [](GUICounter& c) { c.SetValue(-5); }, 0},
        {"set to 12", 0, [](GUICounter& c) { c.SetValue(12); }, 12},
        {"3 up by 4", 3, [](GUICounter& c) { c.IncrementValue(4); }, 7},
        {"3 down by 10", 3, [](GUICounter& c) { c.DecrementValue(10); }, 0},
        {"3 up by -10", 3, [](GUICounter& c) { c.IncrementValue(-10); }, 0},
    };
    for (const auto& c : cases) {
        GUICounter* counter = MakeCounter("", "");
        // The starting value is set before the handler is added, so raised holds only what the
        // change itself reports.
        counter->SetValue(c.start);
        std::vector<int> raised;
        counter->OnChangeValue += rt::Delegate<int>([&](int v) { raised.push_back(v); });
        c.change(*counter);
        EXPECT_EQ(counter->value, c.expected) << c.what;
        EXPECT_EQ(counter->guiObject->text(), std::to_string(c.expected));
        ASSERT_FALSE(raised.empty());
        // Only the last reported value is compared, so a change may raise the event more than once
        // as long as it ends on the shown value.
        EXPECT_EQ(raised.back(), c.expected);
    }
}

TEST_F(CountersTest, AStoredCounterKeepsItsValueAndTakesItsDefaultOnlyInTheFirstSession) {
    GUICounter* coins = MakeCounter("Coins", "");
    coins->SetValue(40);
    // The fallback of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins", -1), 40);
    EXPECT_EQ(MakeCounter("Coins", "")->value, 40) << "read back when made";

    // The first session: the settings' value; a later one keeps what is stored.
    engine::GameObject::Create("Session")->AddComponent<SessionCounter>();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SessionCounter", 0), 1);
    // The default of 250 wins over the stored 40 in the first session, and the next line checks
    // that it was stored as well.
    EXPECT_EQ(MakeCounter("Coins", "coins")->value, 250);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins", -1), 250);
    // Stores a value other than the default, so the second session can show which of the two is
    // kept.
    coins->SetValue(7);
    engine::GameObject::Create("Session")->AddComponent<SessionCounter>();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SessionCounter", 0), 2);
    // The stored 7 must survive here; 250 would mean that the default was applied again.
    EXPECT_EQ(MakeCounter("Coins", "coins")->value, 7);

    // An attribute the settings lack is an error and changes nothing.
    GUICounter* odd = MakeCounter("Odd", "");
    odd->SetValue(3);
    // The field is set after the counter has woken, so the default has to be asked for by hand.
    odd->defaultField = "noSuchSetting";
    odd->RestoreDefault();
    EXPECT_EQ(odd->value, 3);
    // The error must name the attribute, so that a wrong setting can be traced from the log.
    EXPECT_TRUE(fx.HasLine(LogType::Error, "noSuchSetting"));
}

} // namespace
} // namespace Tessary::Testing
