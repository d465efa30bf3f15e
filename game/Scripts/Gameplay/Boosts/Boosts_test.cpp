// The boosters on a small board: the stored count as a button is armed and disarmed, the locks (by
// level, and while another button is armed), what the hammer, torpedo, pot and shuffle do to the
// board, the settings asset and the shop's purchase.
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/rendering/SortingLayer.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Effects/RocketTrigger.h"
#include "game/Scripts/GameGUI/Popups/BoostShop.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/Boosts/BoostPanel.h"
#include "game/Scripts/Gameplay/Boosts/BoostSettings.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/testing/LevelCourseFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tessary::Testing {
namespace {

using engine::LogType;
using engine::PlayerPrefs;
using Scripts::Boosts::BoostButton;
using Scripts::Boosts::BoostPanel;
using Scripts::Boosts::BoostSettings;
using Scripts::Effects::RocketTrigger;

// A rocket that notes how it was fired.
class NotingRocket : public BonusItem {
public:
    int fired = 0;
    // Starts as true so that a false seen later can only come from the recorded call.
    bool firedByTouch = true;
    // Notes the call and then passes it on, callback included, so the base class behaviour still
    // runs.
    void ActivateBonus(bool byTouch, std::function<void()> callback) override {
        ++fired;
        firedByTouch = byTouch;
        BonusItem::ActivateBonus(byTouch, std::move(callback));
    }
};

// Builds a stand-alone flyer for the torpedo and pot prefabs: a sprite on the root and a child
// head that carries the trigger and its direction. The head's box starts disabled, so it touches
// nothing until it is switched on.
engine::GameObject* FlyingHead(const char* name, engine::Transform* parent, engine::Vector2 dir) {
    auto* root = engine::GameObject::Create(name, parent);
    root->AddComponent<engine::SpriteRenderer>();
    auto* head = engine::GameObject::Create("Rocket", root->transform());
    head->SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
    auto* box = head->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.5f, 0.5f});
    box->SetIsTrigger(true);
    box->SetEnabled(false);
    head->AddComponent<RocketTrigger>()->dir = dir;
    return root;
}

// Kept apart from the gtest fixture so that a table test can make a fresh board for each row,
// while BoostsTest inherits it for tests that need just one. Change buttonTypes before Start,
// which turns it into both the settings file and the scene's buttons.
class BoostBoard : public BoardFixture {
public:
    GameManager* gameManager = nullptr;
    // Buttons made in the scene: the types, in order, with their opening levels.
    std::vector<std::pair<BoostType, int>> buttonTypes{{BoostType::Hammer, 1}, {BoostType::Torpedo, 1}};
    std::vector<BoostButton*> buttons;
    BoostPanel* panel = nullptr;

    // The settings file, the templates and the scene callback must all be in place before Boot
    // uses them. The rows are loaded after that, and one frame then lets the buttons start.
    void Start(const std::vector<std::string>& rows, int level = 1) {
        std::string boosts;
        for (auto [type, openLevel] : buttonTypes)
            boosts += std::string(boosts.empty() ? "" : ",") + R"({"boostType": )" +
                      std::to_string(static_cast<int>(type)) + R"(, "openLevel": )" + std::to_string(openLevel) + "}";
        fx.WriteResource("Settings/BoostSettings.json", R"({"boosts": [)" + boosts + "]}");
        extraTemplates = [] {
            // The shipped rocket, noting its firings.
            RegisterItemKind<NotingRocket>(Templates::BoardTemplates::kRocket);
            engine::Prefab::Register(BoostButton::kHammerEffect, [](engine::Transform* parent) {
                return engine::GameObject::Create("HammerEffect", parent);
            });
            engine::Prefab::Register(BoostButton::kTorpedo, [](engine::Transform* parent) {
                return FlyingHead("Torpedo", parent, {1, 0});
            });
            engine::Prefab::Register(BoostButton::kPot, [](engine::Transform* parent) {
                return FlyingHead("Pot", parent, {0, -1});
            });
        };
        sceneExtras = [this, level] {
            gameManager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
            // The level is set before the buttons are made, so they compare their opening level
            // with the one the test asked for.
            gameManager->MapProgressManager().SetCurrentLevel(level);
            panel = engine::GameObject::Create("Boosters")->AddComponent<BoostPanel>();
            int n = 0;
            for (auto [type, openLevel] : buttonTypes) {
                auto* object = engine::GameObject::Create("booster_button " + std::to_string(++n), panel->transform());
                // The object stays inactive while its type, lock and events are filled in.
                // Switching it on last means the button is enabled with its setup complete.
                object->SetActive(false);
                object->AddComponent<engine::Button>();
                auto* button = object->AddComponent<BoostButton>();
                button->boostType = type;
                button->lockObject = engine::GameObject::Create("lock", object->transform());
                button->lockObject->SetActive(false);
                panel->buttons.emplace_back(button);
                // These two events let the panel react when a button is armed or released, which
                // is how one button comes to lock the others.
                button->OnSelected += rt::Delegate<>([this] { panel->Selected(); });
                button->OnUnSelected += rt::Delegate<>([this] { panel->UnSelected(); });
                buttons.push_back(button);
                object->SetActive(true);
            }
        };
        BoardOptions options;
        PoolVariant(options, Templates::BoardTemplates::kRocket);
        Boot(options);
        // The pot test expects the flyer on this layer during the tutorial.
        engine::SortingLayer::Define("Popups");
        Load(rows);
        // A known starting value: the hammer test expects exactly 2 after one blow.
        levelManager->moveCounter = 1;
        fx.Frame(); // the buttons' Start
    }
    // Returns null for a type that is not in buttonTypes. Give uses the result unchecked, so it
    // may be called only for types on the board.
    BoostButton* Button(BoostType type) const {
        for (auto* button : buttons)
            if (button->boostType == type) return button;
        return nullptr;
    }
    // The -1 tells a count that was never stored from a stored zero.
    static int Stored(BoostType type) { return PlayerPrefs::GetInt(rt::EnumToString(type), -1); }
    static void Store(BoostType type, int count) { PlayerPrefs::SetInt(rt::EnumToString(type), count); }
    // Stores the count and lets the button read it, as when the panel is shown.
    void Give(BoostType type, int count) {
        Store(type, count);
        Button(type)->UpdateCount();
    }
};

class BoostsTest : public ::testing::Test, public BoostBoard {};

TEST_F(BoostsTest, ArmingChargesTheStoredCountAndDisarmingGivesItBack) {
    struct Case {
        int start;
        int armed;     // count after the first tap
        bool selected; // after the first tap
        int disarmed;  // count after the second tap
        const char* returnedLine;
    };
    // Tapping takes one booster and tapping again returns it: 3, 2, 3. With a single booster the
    // count touches 0 and comes back to 1, which logs its own line. With none, the button is never
    // selected and nothing is logged.
    const std::vector<Case> cases{
        {3, 2, true, 3, "BoostButton: Returned boost"},
        {1, 0, true, 1, "BoostButton: Returned boost at 0"},
        {0, 0, false, 0, nullptr}, // nothing to arm: both taps do nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // A fresh board for each row keeps the counts, the log lines and the armed list of one
        // case out of the next.
        BoostBoard board;
        board.Start({"012", "120"});
        BoostButton* hammer = board.Button(BoostType::Hammer);
        board.Give(BoostType::Hammer, c.start);
        int zero = 0, more = 0;
        // Subscribed after Give, so the count update made there is not included in these tallies.
        hammer->OnZeroCount += rt::Delegate<>([&zero] { ++zero; });
        hammer->OnMoreThanZeroCount += rt::Delegate<>([&more] { ++more; });

        hammer->SpendBoostGame();
        EXPECT_EQ(hammer->count, c.armed);
        EXPECT_EQ(Stored(BoostType::Hammer), c.armed) << "stored at once";
        EXPECT_EQ(hammer->selected, c.selected);
        EXPECT_EQ(board.gameManager->boostTypesGame,
                  c.selected ? std::vector<BoostType>{BoostType::Hammer} : std::vector<BoostType>{});
        // One event is raised according to what is left after arming: 0 left calls OnZeroCount, 2
        // left calls OnMoreThanZeroCount. This is read before the second tap, which could raise
        // more.
        if (c.selected) {
            EXPECT_EQ(c.armed == 0 ? zero : more, 1);
        }

        hammer->SpendBoostGame();
        EXPECT_EQ(hammer->count, c.disarmed);
        EXPECT_EQ(Stored(BoostType::Hammer), c.disarmed);
        EXPECT_FALSE(hammer->selected);
        EXPECT_TRUE(board.gameManager->boostTypesGame.empty());
        if (c.returnedLine) {
            EXPECT_TRUE(board.fx.HasLine(LogType::Log, c.returnedLine));
        }
        EXPECT_EQ(board.fx.HasLine(LogType::Log, "BoostButton: Selected boost"), c.selected);
    }
}

TEST_F(BoostsTest, AnArmedButtonLocksTheOthersUntilItIsDisarmedOrSpent) {
    Start({"012", "120", "201"});
    BoostButton* hammer = Button(BoostType::Hammer);
    BoostButton* torpedo = Button(BoostType::Torpedo);
    Give(BoostType::Hammer, 3);
    Give(BoostType::Torpedo, 3);

    // The order gives the final count. The disarmed round goes 3, 2, 3 and the spent round 3, 2,
    // so 2 remain; both rounds must unlock the torpedo.
    for (bool spend : {false, true}) {
        SCOPED_TRACE(spend ? "spent on the board" : "disarmed");
        hammer->SpendBoostGame();
        EXPECT_TRUE(torpedo->IsLocked());
        EXPECT_FALSE(hammer->IsLocked());
        torpedo->SpendBoostGame(); // a locked button ignores the tap
        EXPECT_FALSE(torpedo->selected);
        EXPECT_EQ(torpedo->count, 3);
        EXPECT_EQ(gameManager->boostTypesGame, std::vector<BoostType>{BoostType::Hammer});
        // Activating a cell while the hammer is armed uses it up, so the charge is kept and the
        // button is released without a second tap.
        if (spend) levelManager->ActivateItem(At(0, 0));
        else hammer->SpendBoostGame();
        EXPECT_FALSE(hammer->selected);
        EXPECT_FALSE(torpedo->IsLocked());
    }
    EXPECT_EQ(hammer->count, 2) << "charged once, for the spent one";
}

TEST_F(BoostsTest, AButtonBelowItsOpeningLevelStaysLocked) {
    struct Case {
        int level;
        int openLevel;
        bool beingDestroyed;
        bool locked;
    };
    // The second number is the opening level: 4 of 5 is locked and 5 of 5 is open. The last row
    // has reached its level too, but the being-destroyed flag keeps UnSelected from unlocking it.
    const std::vector<Case> cases{{1, 1, false, false}, {4, 5, false, true}, {5, 5, false, false}, {5, 5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", opens at " + std::to_string(c.openLevel) +
                     (c.beingDestroyed ? ", being destroyed" : ""));
        BoostBoard board;
        board.buttonTypes = {{BoostType::Hammer, c.openLevel}};
        board.Start({"01", "10"}, c.level);
        BoostButton* hammer = board.Button(BoostType::Hammer);
        board.Give(BoostType::Hammer, 3);
        EXPECT_EQ(hammer->IsLocked(), c.level < c.openLevel) << "at start";
        // Locked by hand first, so an open button afterwards proves that the panel's UnSelected
        // unlocked it.
        hammer->Lock();
        hammer->isBeingDestroyed = c.beingDestroyed;
        board.panel->UnSelected();
        EXPECT_EQ(hammer->IsLocked(), c.locked);
        // The tap confirms that the lock has an effect: an open button goes from 3 to 2, a locked
        // one keeps 3 and is not selected.
        hammer->SpendBoostGame();
        EXPECT_EQ(hammer->selected, !c.locked);
        EXPECT_EQ(hammer->count, c.locked ? 3 : 2);
    }
}

TEST_F(BoostsTest, TheHammerBreaksTheTappedCellWithoutSpendingAMove) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool explodable;
        bool blockStays;
        bool overlayGoes;
        bool rocketFired;
    };
    // The blow acts on the top layer: glass breaks and shields the block below it. A block marked
    // as not explodable survives, yet the hammer is still charged.
    const std::vector<Case> cases{
        {"a plain block", {"01", "10"}, true, false, false, false},
        {"a block under glass: the glass breaks", {"G1", "10"}, true, true, true, false},
        // The test rocket only notes how it was fired.
        {"a rocket fires with no pair check", {"R1", "10"}, true, true, false, true},
        {"a sturdy block is left alone", {"01", "10"}, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoostBoard board;
        board.Start(c.rows);
        board.Give(BoostType::Hammer, 1);
        Item* item = board.At(0, 0);
        ASSERT_NE(item, nullptr);
        item->explodable = c.explodable;
        // The overlay is fetched before the blow, so the test can still check it once the glass
        // has been switched off. It is null for rows without glass.
        OverlapItem* glass = item->overlapItem();
        // Two counters are watched. This one must stay the same, because a booster costs no move,
        // while moveCounter goes from 1 to 2.
        const int moves = board.moves->value;
        board.Button(BoostType::Hammer)->SpendBoostGame();
        board.levelManager->ActivateItem(item);
        EXPECT_NE(engine::GameObject::Find("HammerEffect(Clone)"), nullptr);
        // The blow's wait starts in the frame after the tap and is seen in the frame after it ends.
        board.fx.Frames(FramesFor(BoostButton::kHammerSeconds) + 2);
        EXPECT_EQ(board.levelManager->moveCounter, 2) << "the blow counts as a move for the once-per-move marks";
        // Compares the item itself and not whether the cell is filled, since a new item may have
        // dropped in by now.
        EXPECT_EQ(board.At(0, 0) == item, c.blockStays);
        if (glass) {
            EXPECT_EQ(!glass->gameObject()->activeSelf(), c.overlayGoes);
        }
        if (auto* rocket = dynamic_cast<NotingRocket*>(item)) {
            EXPECT_EQ(rocket->fired, 1);
            EXPECT_FALSE(rocket->firedByTouch);
        }
        EXPECT_NE(board.At(1, 0), nullptr) << "only the tapped cell";
        EXPECT_EQ(board.moves->value, moves);
        EXPECT_EQ(board.Button(BoostType::Hammer)->count, 0);
        // The effect outlives the blow and has its own removal time, so more frames are needed
        // before it is gone.
        board.fx.Frames(FramesFor(BoostButton::kHammerRemoveAfter));
        EXPECT_EQ(engine::GameObject::Find("HammerEffect(Clone)"), nullptr);
    }
}

TEST_F(BoostsTest, TheTorpedoSweepsTheRowAndThePotTheColumnAlsoInTheTutorialAndOverItemsHitThisMove) {
    struct Case {
        const char* name;
        BoostType type;
        bool tutorial;
        const char* flyer;
    };
    // Both boosters are aimed at (1, 1), so the torpedo must clear row 1 and the pot column 1. The
    // tutorial rows expect the same cells to be hit.
    const std::vector<Case> cases{
        {"torpedo", BoostType::Torpedo, false, "Torpedo(Clone)"},
        {"torpedo in the tutorial", BoostType::Torpedo, true, "Torpedo(Clone)"},
        {"pot", BoostType::Pot, false, "Pot(Clone)"},
        {"pot in the tutorial", BoostType::Pot, true, "Pot(Clone)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoostBoard board;
        board.buttonTypes = {{c.type, 1}};
        board.Start({"0123", "1230", "2301", "3012"});
        board.Give(c.type, 2);
        if (c.tutorial) board.levelManager->gameState = GameState::Tutorial;
        // (1, 1) lies on both the row and the column; hit earlier in this move.
        board.At(1, 1)->latestMoveCounter = board.levelManager->moveCounter;
        // Which cells lose their item (the board refills them meanwhile).
        std::vector<std::string> hit(4, std::string(4, '.'));
        // Listens to the sixteen starting items only, so the destruction of a refilled item would
        // leave no mark. Rows of the picture follow y and characters follow x.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                board.At(x, y)->OnDestroyEvent += rt::Delegate<>([&hit, x, y] { hit[y][x] = 'X'; });
        board.Button(c.type)->SpendBoostGame();
        board.levelManager->ActivateItem(board.At(1, 1));
        auto* flyer = engine::GameObject::Find(c.flyer);
        ASSERT_NE(flyer, nullptr);
        if (c.type == BoostType::Pot) {
            // Outside the tutorial the pot keeps the default layer; in the tutorial it is raised
            // to the popup layer.
            EXPECT_EQ(flyer->GetComponent<engine::SpriteRenderer>()->sortingLayerName(),
                      c.tutorial ? "Popups" : "Default");
        }
        board.fx.Frames(FramesFor(1.3));
        EXPECT_EQ(engine::GameObject::Find(c.flyer), nullptr) << "removed at the end of its flight";
        const std::vector<std::string> row{"....", "XXXX", "....", "...."};
        const std::vector<std::string> column{".X..", ".X..", ".X..", ".X.."};
        EXPECT_EQ(hit, c.type == BoostType::Torpedo ? row : column);
        EXPECT_EQ(board.Button(c.type)->count, 1);
        EXPECT_FALSE(board.Button(c.type)->selected);
    }
}

TEST_F(BoostsTest, TheShuffleIsSpentAtOnceRecoloursTheBoardAndHoldsItsButtonMeanwhile) {
    // Scene buttons are named by their position in this list, and the shuffle's button is looked
    // up below by a fixed name, so the order matters.
    buttonTypes = {{BoostType::Hammer, 1}, {BoostType::Torpedo, 1}, {BoostType::Pot, 1}, {BoostType::Random, 1}};
    Start({"0000", "0000", "0000", "0000"}, 1);
    Give(BoostType::Random, 2);
    BoostButton* shuffle = Button(BoostType::Random);
    auto* button = engine::GameObject::Find(BoostButton::kShuffleButton)->GetComponent<engine::Button>();
    // A fixed seed makes the new colours the same on every run.
    engine::Random::InitState(3);
    shuffle->SpendBoostGame();
    // Unlike the other boosters, this one needs no board tap: a single press takes the count from
    // 2 to 1 and leaves nothing armed.
    EXPECT_FALSE(shuffle->selected) << "used at once, not armed";
    EXPECT_TRUE(gameManager->boostTypesGame.empty());
    EXPECT_EQ(shuffle->count, 1);
    EXPECT_FALSE(Button(BoostType::Hammer)->IsLocked()) << "the panel opens again";
    EXPECT_FALSE(button->interactable());
    // Two squeeze times cover shrinking and growing back. The button must still be off then, as
    // its own wait is longer.
    fx.Frames(FramesFor(BoostButton::kShuffleSqueeze * 2));
    EXPECT_FALSE(button->interactable());
    // The button's wait starts in the frame after the press and is seen in the frame after it ends.
    fx.Frames(FramesFor(BoostButton::kShuffleButtonOff - BoostButton::kShuffleSqueeze * 2) + 2);
    EXPECT_TRUE(button->interactable());
    // The board began with colour 0 in every cell, so any other character is a changed cell. Only
    // one change is required, because a shuffle may give some cells their old colour.
    int recoloured = 0;
    for (const std::string& row : Colors())
        for (char cell : row) recoloured += cell != '0';
    EXPECT_GT(recoloured, 0);
    EXPECT_EQ(At(0, 0)->transform()->localScale().x, 1) << "squeezed back";
}

// A row without a name takes the name of its type, and other missing fields fall back to defaults.
// The second row gives only its type to show this.
TEST(BoostSettingsTest, ReadsTheRowsWithTheirDefaultsAndRejectsAnUnknownType) {
    engine::testing::EngineFixture fx;
    fx.WriteResource("Settings/BoostSettings.json", R"({"boosts": [
        {"boostType": 3, "cost": 25, "openLevel": 4, "description": "breaks one cell"}, {"boostType": 6}]})");
    // The value 9 lies outside the accepted 0 to 7. The whole asset then fails to load, giving
    // null and a logged exception.
    fx.WriteResource("Settings/BadBoosts.json", R"({"boosts": [{"boostType": 9}]})");
    fx.Create();
    const BoostSettings* settings = BoostSettings::Load();
    ASSERT_NE(settings, nullptr);
    const auto* hammer = settings->Find(BoostType::Hammer);
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->name, "Hammer");
    EXPECT_EQ(hammer->cost, 25);
    EXPECT_EQ(hammer->openLevel, 4);
    EXPECT_EQ(hammer->description, "breaks one cell");
    const auto* shuffle = settings->Find(BoostType::Random);
    ASSERT_NE(shuffle, nullptr);
    EXPECT_EQ(shuffle->name, "Random");
    // Compared as one tuple, in the order cost, pack size, start count, item count and opening
    // level.
    EXPECT_EQ(std::tuple(shuffle->cost, shuffle->purchasingAmount, shuffle->startCount, shuffle->countItems, shuffle->openLevel),
              std::tuple(10, 10, 3, 3, 1));
    EXPECT_EQ(settings->Find(BoostType::Pot), nullptr);
    EXPECT_EQ(engine::Resources::Load<BoostSettings>("Settings/BadBoosts"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "\"boostType\" must be a booster type from 0 to 7"));
}

TEST_F(BoostsTest, BuyingAddsThePackToTheStockAndAFailedPurchaseChangesNothing) {
    struct Case {
        int coins;
        int stock;
        int coinsAfter;
        int stockAfter;
        bool hidden;
    };
    // With a price of 25 and a pack of 10, 30 coins leave 5 and the stock goes from 7 to 17. At 24
    // coins nothing changes and the shop stays open. Exactly 25 is enough and leaves 0.
    const std::vector<Case> cases{{30, 7, 5, 17, true}, {24, 7, 24, 7, false}, {25, 0, 0, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins) + ", stock " + std::to_string(c.stock));
        BoostBoard board;
        board.Start({"01", "10"});
        PlayerPrefs::SetInt("coins", c.coins);
        // This board has no pot button, so the stock is set and read through the preference store
        // alone.
        Store(BoostType::Pot, c.stock);
        auto* shop = engine::GameObject::CreateUI("BoostShop")->AddComponent<Scripts::GameGUI::BoostShop>();
        auto* title = engine::GameObject::CreateUI("Title", shop->transform())->AddComponent<engine::TextLabel>();
        shop->title = title;
        shop->iconTransform = engine::GameObject::CreateUI("Icon", shop->transform())->transform();
        auto* icon = engine::GameObject::CreateUI("PotIcon")->AddComponent<engine::Image>();
        // Scaled to 2 so that the check for 1 below shows the shop resets the scale of the icon it
        // displays.
        icon->transform()->SetLocalScale({2, 2, 1});
        Scripts::Boosts::BoostParameters pot;
        pot.boostType = BoostType::Pot;
        pot.cost = 25;
        pot.purchasingAmount = 10;
        shop->SetBoost(pot, icon->transform());
        EXPECT_EQ(title->text(), "Pot");
        ASSERT_EQ(shop->iconTransform->childCount(), 1);
        EXPECT_EQ(shop->iconTransform->GetChild(0)->localScale().x, 1);
        shop->Show();
        board.fx.Frame();
        shop->BuyBoost();
        EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), c.coinsAfter);
        EXPECT_EQ(Stored(BoostType::Pot), c.stockAfter);
        EXPECT_EQ(shop->IsActive(), !c.hidden);
    }
}

} // namespace
} // namespace Tessary::Testing
