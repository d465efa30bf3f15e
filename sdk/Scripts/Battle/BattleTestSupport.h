/*
 * Builds a wired battle scene in code and keeps the calls made on its game controller as text, in
 * the order they come. BattleScene::Build creates the two dialogs under one canvas first, then
 * puts controller and manager together on a separate object, and last fills in the references that
 * cross between them. A test then drives the manager or the dialogs through the returned pointers
 * and checks calls, Count and the state of the dialog parts.
 */
#pragma once
// Test support of battle mode: a game controller that records what the battle manager asks of it and
// answers with the scores a test sets (or fails where a test says), and a battle scene with both dialogs
// and every part they show.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Battle/BattleModeManager.h"
#include "sdk/Scripts/Battle/GameController.h"
#include "sdk/Scripts/Battle/PostBattleDialogController.h"
#include "sdk/Scripts/Battle/PreBattleDialogController.h"

#include <exception>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Battle::testing {

class RecordingGameController : public GameController {
public:
    void Initialize() override { Record("Initialize"); }
    void LoadLevel(int battleLevel) override { Record("LoadLevel(" + std::to_string(battleLevel) + ")"); }
    void StartGame() override { Record("StartGame"); }
    void EndGame() override { Record("EndGame"); }
    void ToDashboard() override { Record("ToDashboard"); }
    Game::BattleResult::PlayerParameters GetPlayerResult() override {
        // Recorded before the failure check, so Count("GetPlayerResult") includes calls that
        // threw. The null test that follows is needed because rethrowing an empty exception_ptr is
        // undefined.
        Record("GetPlayerResult");
        if (failPlayerResult) std::rethrow_exception(failPlayerResult);
        return playerResult;
    }

    // Compares whole strings, arguments included: after one LoadLevel(3), Count("LoadLevel(3)") is
    // 1 and Count("LoadLevel") is 0.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

    std::vector<std::string> calls;
    // The default numbers agree with each other: 180 is the sum of 120, 30, 20 and 10.
    Game::BattleResult::PlayerParameters playerResult{120, 180, 30, true, 20, true, 10, false};
    std::exception_ptr failPlayerResult;

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
};

// The battle manager, the recording controller and both dialogs, wired as an editor would.
struct BattleScene {
    // Plain pointers to objects made through the engine; nothing here deletes them, so they serve
    // only while the scene's objects exist.
    BattleModeManager* manager = nullptr;
    RecordingGameController* controller = nullptr;
    PreBattleDialogController* pre = nullptr;
    PostBattleDialogController* post = nullptr;

    static engine::TextLabel* Label(const char* name, engine::Transform* parent) {
        return engine::GameObject::CreateUI(name, parent)->AddComponent<engine::TextLabel>();
    }
    static engine::GameObject* Part(const char* name, engine::Transform* parent, bool active) {
        auto* object = engine::GameObject::CreateUI(name, parent);
        object->SetActive(active);
        return object;
    }

    static BattleScene Build() {
        BattleScene s;
        auto* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* root = canvas->transform();

        auto* preObject = engine::GameObject::CreateUI("Pre Battle Dialog", root);
        s.pre = preObject->AddComponent<PreBattleDialogController>();
        // The root is a child of the object that carries the controller, so hiding the dialog
        // leaves that object itself active. It starts hidden, so a test can see Show turn it on.
        s.pre->_dialogRoot = Part("Pre Root", preObject->transform(), false);
        s.pre->_playerName = Label("Player Name", preObject->transform());
        s.pre->_opponentName = Label("Opponent Name", preObject->transform());
        s.pre->_playButton =
            engine::GameObject::CreateUI("Play", preObject->transform())->AddComponent<engine::Button>();
        s.pre->_playButton->onClick +=
            rt::Delegate<>::Member<&PreBattleDialogController::OnPlayButtonPressed>(s.pre);

        auto* postObject = engine::GameObject::CreateUI("Post Battle Dialog", root);
        s.post = postObject->AddComponent<PostBattleDialogController>();
        auto* p = postObject->transform();
        s.post->_dialogRoot = Part("Post Root", p, false);
        // These parts start as OnDisable leaves them: both spinners on, the play container, win
        // marks and opponent panel off.
        s.post->_opponentSpinner = Part("Opponent Spinner", p, true);
        s.post->_playButtonContainerSpinner = Part("Play Spinner", p, true);
        s.post->_playButtonContainer = Part("Play Container", p, false);
        s.post->_playerWins = Part("Player Wins", p, false);
        s.post->_opponentWins = Part("Opponent Wins", p, false);
        s.post->_playerName = Label("Player", p);
        s.post->_playerScore = Label("Player Score", p);
        s.post->_playerTotalScore = Label("Total", p);
        s.post->_levelCompletionBonus = Label("Completion Bonus", p);
        s.post->_timeBonus = Label("Time Bonus", p);
        // The time and move containers start in opposite states, so ShowTimeBonus true and
        // ShowMoveBonus false each cause a visible change.
        s.post->_timeBonusContainer = Part("Time Bonus Container", p, false);
        s.post->_moveBonus = Label("Move Bonus", p);
        s.post->_moveBonusContainer = Part("Move Bonus Container", p, true);
        s.post->_levelComplete = Part("Level Complete", p, false);
        s.post->_levelIncomplete = Part("Level Incomplete", p, true);
        s.post->_opponentPanel = Part("Opponent Panel", p, false);
        s.post->_opponentName = Label("Opponent", p);
        s.post->_opponentScore = Label("Opponent Score", p);

        auto* battle = engine::GameObject::Create("Battle");
        s.controller = battle->AddComponent<RecordingGameController>();
        s.manager = battle->AddComponent<BattleModeManager>();
        s.manager->_gameController = s.controller;
        s.manager->_preBattleDialogController = s.pre;
        s.manager->_postBattleDialogController = s.post;
        // Controller and manager point at each other, and the play button's handler throws without
        // _battleManager, so both back references are set before the scene is handed out.
        s.controller->battleManager = s.manager;
        s.pre->_battleManager = s.manager;
        return s;
    }
};

} // namespace VantorSDK::Scripts::Battle::testing
