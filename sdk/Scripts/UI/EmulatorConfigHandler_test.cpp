/*
 * Boots a scene in which the handler hides its own object, and counts how often configFinished is
 * raised.
 */
#include "sdk/Scripts/UI/EmulatorConfigHandler.h"

#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::UI::EmulatorConfigHandler;

TEST(EmulatorConfigHandlerTest, TheWindowHidesItselfAndStartUpGoesOnAtOnce) {
    engine::testing::EngineFixture fx;
    int finished = 0;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<EmulatorConfigHandler> handler;
    fx.Boot([&](engine::Scene) {
        popup = engine::GameObject::Create("Emulator Config");
        handler = popup->AddComponent<EmulatorConfigHandler>();
        handler->configPopup = popup;
        // Subscribed while the scene is still being built, because Start raises the event and a
        // later subscriber could miss it.
        handler->configFinished += rt::Delegate<>([&] { ++finished; }, "finished");
    });
    EXPECT_FALSE(EmulatorConfigHandler::ShouldShowEmulatorConfigWindow());
    fx.Frames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(popup->activeSelf());
    fx.Frames(2);
    EXPECT_EQ(finished, 1);
}
