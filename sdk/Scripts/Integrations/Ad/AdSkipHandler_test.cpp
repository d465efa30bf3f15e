/*
 * Raises the real dismissal event against a handler in a booted engine: first without a reload,
 * then with the handler disabled, then with a reload. The steps share one button and one load
 * counter, so their order matters.
 */
#include "sdk/Scripts/Integrations/Ad/AdSkipHandler.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Integrations/Ad/PlayEntryEvents.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Integrations::Ad {
namespace {

class AdSkipHandlerTest : public engine::testing::EngineTest {};

TEST_F(AdSkipHandlerTest, ALeftAdvertMakesTheButtonsUsableAgainAndMayReloadTheGame) {
    int gameLoads = 0;
    fx.Create();
    engine::SceneManager::RegisterScene("game", [&](engine::Scene) { ++gameLoads; });
    fx.Boot();
    // Each button starts locked, so finding it interactable later shows that the handler acted.
    auto button = [](const char* name) {
        auto* made = engine::GameObject::CreateUI(name)->AddComponent<engine::Button>();
        made->SetInteractable(false);
        return made;
    };
    auto* play = button("Play");
    auto* gone = button("Gone");
    auto* handler = engine::GameObject::Create("Skip Handler")->AddComponent<AdSkipHandler>();
    handler->_buttonsToEnable = {play, gone, nullptr};
    // The list now holds a live button, a destroyed one and a null; the dismissal has to get past
    // the last two.
    engine::Object::DestroyImmediate(gone->gameObject());

    Dashboard::PlayEntryEvents::OnAdDismissed->Raise();
    EXPECT_TRUE(play->interactable());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdSkipHandler: OnAdDismissed: making the buttons usable again"));
    // Scene loading is asynchronous, so frames must run before a count of 0 means anything.
    fx.Frames(3);
    EXPECT_EQ(gameLoads, 0);

    // Disabled, it hears nothing.
    handler->SetEnabled(false);
    // Locked again, because the first dismissal unlocked it.
    play->SetInteractable(false);
    Dashboard::PlayEntryEvents::OnAdDismissed->Raise();
    EXPECT_FALSE(play->interactable());

    // The game scene loads in place of this one, the handler with it.
    handler->SetEnabled(true);
    handler->_reloadGameScene = true;
    Dashboard::PlayEntryEvents::OnAdDismissed->Raise();
    fx.Frames(3);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdSkipHandler: OnAdDismissed: reloading game scene"));
}

} // namespace
} // namespace VantorSDK::Scripts::Integrations::Ad
