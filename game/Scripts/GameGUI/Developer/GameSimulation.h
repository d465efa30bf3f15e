#pragma once
// The automatic-play developer tool: it plays one level again and again through the board's automatic
// play, up to playsMax plays. It lives for the whole run; its hooks are what scenes and the configuration
// fetch call when a developer wires them.
//
// Levels played this way still report their points, which can be cashed out: the tool acts only outside
// the production configuration, and there every hook does nothing (said once, at creation).
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::GameGUI::Developer {

class GameSimulation : public engine::Component {
public:
    static constexpr const char* kOpenLevelTest = "OpenLevelTest";
    bool enable = false;
    int playsMax = 10;
    int played = 0;
    float timeScale = 10;
    int level = 1;
    int colorsMin = 0;
    int colors = 0;
    int moves = 0;

    // Whether the hooks act: outside production only.
    static bool Allowed();

    void Awake() override;
    void OnConfigFetched();
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void OnLevelLoaded();
    void SetCounter(int score, int stars, int movesRest, int fail);

private:
    static engine::Routine LoadWhenReady(engine::Ref<GameSimulation> self);
};

} // namespace Tessary::Scripts::GameGUI::Developer

RT_TYPE_NAME(Tessary::Scripts::GameGUI::Developer::GameSimulation, "Tessary.Scripts.GameGUI.Developer.GameSimulation")
