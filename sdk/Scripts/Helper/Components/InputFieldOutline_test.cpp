/*
 * Checks the focus outline of a text field, and also how several event systems share one scene.
 * Focus is driven through a real event system, so selecting and deselecting an object reaches the
 * component by the same events as in a running game. Each test boots the engine first and runs a
 * frame wherever a component's start has to happen before the checks.
 */
#include "sdk/Scripts/Helper/Components/InputFieldOutline.h"

#include "engine/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/General/EventSystemLimiter.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::General::EventSystemLimiter;
using VantorSDK::Scripts::Helper::Components::InputFieldOutline;
using engine::GameObject;

namespace {

class InputHelpersTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(InputHelpersTest, TheOutlineShowsWhileTheFieldIsFocusedAndStaysOnlyOverText) {
    struct Case {
        const char* text;
        bool fieldOnChild, outlinedAfterDeselect;
    };
    // Only the text separates the first two rows: an empty field loses its outline on deselect,
    // "bob" keeps it. The third row puts the field on a child, so the component has to find it by
    // its second lookup.
    const Case cases[] = {{"", false, false}, {"bob", false, true}, {"bob", true, true}};
    auto* events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'" + (c.fieldOnChild ? " on a child" : ""));
        auto* object = GameObject::CreateUI("field");
        auto* fieldObject = c.fieldOnChild ? GameObject::CreateUI("text", object->transform()) : object;
        auto* field = fieldObject->AddComponent<engine::InputField>();
        auto* outline = GameObject::CreateUI("outline", object->transform())->AddComponent<engine::Image>();
        auto* component = object->AddComponent<InputFieldOutline>();
        component->Outline = outline;
        fx.Frame(); // it wires itself when it starts
        EXPECT_FALSE(outline->enabled());
        events->SetSelectedGameObject(fieldObject);
        EXPECT_TRUE(outline->enabled());
        // Set while the field has focus and without a change notification, so the result below can
        // come only from the text read on deselect.
        field->SetTextWithoutNotify(c.text);
        events->SetSelectedGameObject(nullptr);
        EXPECT_EQ(outline->enabled(), c.outlinedAfterDeselect);
    }
}

TEST_F(InputHelpersTest, AnOutlineWithoutAFieldSaysSoAndDoesNothing) {
    auto* object = GameObject::CreateUI("no field");
    auto* outline = object->AddComponent<engine::Image>();
    auto* component = object->AddComponent<InputFieldOutline>();
    component->Outline = outline;
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "InputFieldOutline: There is no input field in this game object!"));
    EXPECT_FALSE(component->hasInputField);
    // Start returns before it hides the outline when no field is found, so the image keeps the
    // state it was created with.
    EXPECT_TRUE(outline->enabled());
}

// Each scene brings its own event system with a limiter; the oldest keeps charge until it goes.
TEST_F(InputHelpersTest, TheOldestEventSystemStaysInChargeThenHandsOver) {
    // The event system is added before the limiter, which needs one on its own object. No frame
    // runs before the checks below, so the limiter has to act as soon as it is added.
    auto place = [](const char* name) {
        auto* object = GameObject::Create(name);
        auto* system = object->AddComponent<engine::EventSystem>();
        object->AddComponent<EventSystemLimiter>();
        return system;
    };
    auto* first = place("first");
    auto* second = place("second");
    auto* third = place("third");
    EXPECT_TRUE(first->enabled());
    EXPECT_FALSE(second->enabled());
    EXPECT_FALSE(third->enabled());
    EXPECT_EQ(engine::EventSystem::current(), first);

    engine::Ref<engine::EventSystem> next(second);
    // Destroyed at once, not at the end of a frame, so the second system must have taken over by
    // the time this call returns.
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_TRUE(next->enabled());
    EXPECT_FALSE(third->enabled());
    EXPECT_EQ(engine::EventSystem::current(), next.Get());
    // The destroyed system has left the shared list; the second and third remain, though the third
    // is disabled.
    EXPECT_EQ(EventSystemLimiter::EventSystems->size(), 2u);

    // A limiter without an event system warns and removes itself.
    auto* lone = GameObject::Create("lone");
    lone->AddComponent<EventSystemLimiter>();
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "EventSystemLimiter has no attached EventSystem"));
    EXPECT_EQ(lone->GetComponent<EventSystemLimiter>(), nullptr);
}

} // namespace
