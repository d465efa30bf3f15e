/*
 * Drives the UI controls end to end: most tests queue pointer input, run frames so that the event
 * system and raycaster deliver it, then compare what the listeners logged. Other steps call the
 * controls directly where the route of the input does not matter. The fixture's overlay canvas has
 * scale factor 1, so the rectangles given to Place and the pointer positions are both in screen
 * pixels.
 */
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/input/EventSystem.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class ControlsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        // Set before the canvas exists, because the canvas takes its size from the screen when it
        // wakes.
        Screen::SetResolution(1000, 1000);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
    }
    // A UI object over the screen rectangle, with an image as its raycast target.
    GameObject* Place(const char* name, Rect screen, Transform* parent = nullptr) {
        auto* go = GameObject::CreateUI(name, parent ? parent : canvas->transform());
        auto* rect = go->rectTransform();
        // Anchors and pivot at the bottom left make the anchored position the rectangle's lower
        // left corner, measured from that of the parent. With a parent given, the rectangle is
        // therefore relative to it and not to the screen.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta(screen.size());
        rect->SetAnchoredPosition(screen.position());
        go->AddComponent<Image>();
        return go;
    }
    GameObject* canvas = nullptr;
};

TEST_F(ControlsTest, ButtonsClickTheirListenersInOrderOnlyWhenInteractable) {
    auto* button = Place("button", {100, 100, 200, 100})->AddComponent<Button>();
    std::vector<std::string> log;
    button->onClick += rt::Delegate<>([&] { log.push_back("first"); });
    button->onClick += rt::Delegate<>([&] { log.push_back("second"); });
    // The point lies inside the button, which spans 100 to 300 across and 100 to 200 up.
    Input::QueueTap({150, 150});
    fx.Frames(2);
    EXPECT_THAT(log, ElementsAre("first", "second"));

    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool clicks;
    };
    // Sits on the canvas, above the button, so its case shows that a group higher up can block the
    // click.
    auto* group = canvas->AddComponent<CanvasGroup>();
    const std::vector<Case> cases = {
        {"interactable", [] {}, true},
        {"not interactable", [&] { button->SetInteractable(false); }, false},
        {"group not interactable", [&] { group->interactable = false; }, false},
        {"disabled", [&] { button->SetEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fully clickable button, so what an earlier case switched off
        // cannot decide a later one.
        button->SetInteractable(true);
        button->SetEnabled(true);
        group->interactable = true;
        c.arrange();
        log.clear();
        EXPECT_EQ(button->Click(), c.clicks) << c.name;
        // Two entries mean that both listeners ran; a refused click must reach neither of them.
        EXPECT_EQ(log.size(), c.clicks ? 2u : 0u) << c.name;
    }
}

TEST_F(ControlsTest, TogglesNotifyOnlyOnChangeAndGroupsKeepOneOn) {
    auto* groupObject = GameObject::CreateUI("group", canvas->transform());
    auto* group = groupObject->AddComponent<ToggleGroup>();
    auto* a = Place("a", {0, 0, 100, 100})->AddComponent<Toggle>();
    auto* b = Place("b", {200, 0, 100, 100})->AddComponent<Toggle>();
    std::vector<std::string> log;
    a->onValueChanged += rt::Delegate<bool>([&](bool on) { log.push_back(std::string("a ") + (on ? "on" : "off")); });
    b->onValueChanged += rt::Delegate<bool>([&](bool on) { log.push_back(std::string("b ") + (on ? "on" : "off")); });
    a->SetGroup(group);
    b->SetGroup(group); // both start on: joining turns b off quietly
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
    a->SetIsOn(true); // no change, no event
    // Lands on b, which spans 200 to 300 across, and not on a, which ends at 100.
    Input::QueueTap({250, 50});
    fx.Frames(2);
    // The log starts with this tap, which proves that joining the group and setting a to its
    // current value raised nothing. The toggle going off reports before the one coming on.
    EXPECT_THAT(log, ElementsAre("a off", "b on"));
    b->Click(); // the last one on stays on
    EXPECT_TRUE(b->isOn());
    group->allowSwitchOff = true;
    b->Click();
    EXPECT_FALSE(b->isOn());
    a->SetIsOnWithoutNotify(true);
    // The refused click on b and the quiet change of a left no entries; only the permitted
    // switch-off was added.
    EXPECT_THAT(log, ElementsAre("a off", "b on", "b off"));
    // Destroying the object must also take its toggle out of the group, or the group would keep a
    // dangling pointer.
    Object::DestroyImmediate(b->gameObject());
    EXPECT_EQ(group->toggles(), std::vector<Toggle*>{a});
}

TEST_F(ControlsTest, InputFieldsRaiseValueChangedOnlyOnChangesAndFilterTyping) {
    auto* fieldObject = Place("field", {0, 500, 400, 100});
    auto* field = fieldObject->AddComponent<InputField>();
    auto* label = GameObject::CreateUI("text", fieldObject->transform())->AddComponent<TextLabel>();
    field->SetTextComponent(label);
    std::vector<std::string> log;
    field->onValueChanged += rt::Delegate<std::string>([&](std::string v) { log.push_back("changed " + v); });
    field->onSubmit += rt::Delegate<std::string>([&](std::string v) { log.push_back("submit " + v); });
    field->onEndEdit += rt::Delegate<std::string>([&](std::string v) { log.push_back("end " + v); });
    field->onSelect += rt::Delegate<std::string>([&](std::string v) { log.push_back("select " + v); });
    field->SetText("ab");
    field->SetText("ab");
    field->SetTextWithoutNotify("abc");
    // The repeated text is no change and the quiet setter raises no event, so one entry remains,
    // yet the label below shows the quiet text as well.
    EXPECT_THAT(log, ElementsAre("changed ab"));
    EXPECT_EQ(label->text(), "abc");

    log.clear();
    Input::QueueTap({10, 510}); // selecting the field focuses it
    fx.Frames(2);
    EXPECT_TRUE(field->isFocused());
    // From "abc", X typed at caret 1 gives "aXbc"; the selection 0 to 2 covers "aX", which é
    // replaces to give "ébc". Backspace then removes é as one character, leaving "bc" with the
    // caret at its start.
    field->SetCaretPosition(1);
    field->Type("X");
    field->SetSelection(0, 2);
    field->Type("é");
    field->Backspace();
    // Characters are entered one at a time, so "12" raises two changes. The newline is not
    // inserted: it submits and then ends the edit, which also drops the focus.
    field->Type("12\n");
    EXPECT_THAT(log, ElementsAre("select abc", "changed aXbc", "changed ébc", "changed bc", "changed 1bc",
                                 "changed 12bc", "submit 12bc", "end 12bc"));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->caretPosition(), 2);

    struct Case {
        InputField::ContentType type;
        int limit;
        std::string typed, expected;
    };
    // A rejected character is skipped and typing continues. In "-1a2-3" the letter and the second
    // minus go, leaving "-123"; in "1.2.3" the second point goes. The Pin case keeps the digits
    // 12345678 and stops at its limit of 6, while a limit of 0 cuts nothing.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "a b!", "a b!"},
        {InputField::ContentType::IntegerNumber, 0, "-1a2-3", "-123"},
        {InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23"},
        {InputField::ContentType::Pin, 6, "12ab345678", "123456"},
        {InputField::ContentType::Alphanumeric, 0, "a_b-1", "ab1"},
        {InputField::ContentType::EmailAddress, 0, "a b@c.de", "ab@c.de"},
    };
    for (const auto& c : cases) {
        // Emptied without an event, so that each expected text comes from this case's typing
        // alone.
        field->SetTextWithoutNotify("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->Type(c.typed);
        EXPECT_EQ(field->text(), c.expected) << c.typed;
        field->DeactivateInputField();
    }
    field->contentType = InputField::ContentType::Password;
    field->characterLimit = 0;
    field->SetText("secret");
    // Only the label is masked, one star for each of the six characters.
    EXPECT_EQ(label->text(), "******");
}

TEST_F(ControlsTest, AScrollViewFollowsTheDragAndSaysWhileItIsDragged) {
    auto* view = Place("view", {0, 0, 500, 500});
    auto* scroll = view->AddComponent<ScrollRect>();
    // Relative to the view, the content spans -500 to 500 vertically and the view 0 to 500. Their
    // top edges meet, and 500 units are left to scroll.
    auto* content = Place("content", {0, -500, 500, 1000}, view->transform());
    // Keeps the content's image from taking the press, which should land on the view's own image.
    content->GetComponent<Image>()->raycastTarget = false;
    scroll->SetContent(content->rectTransform());
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f); // at the top end
    std::vector<bool> dragging;
    std::vector<float> positions;
    scroll->onValueChanged += rt::Delegate<Vector2>([&](Vector2 p) {
        positions.push_back(p.y);
        // Sampled inside the callback, since by the time the frames have run the drag is over and
        // the flag is false again.
        dragging.push_back(scroll->isDragging());
    });
    // Moving the pointer up drags the content up and shows its lower part: the position falls.
    Input::QueuePointerDown({250, 100});
    Input::QueuePointerMove({250, 120}); // past the drag threshold: the drag begins and moves 20
    Input::QueuePointerMove({250, 370});
    Input::QueuePointerMove({250, 900}); // beyond the bottom end: clamped
    Input::QueuePointerUp();
    // One frame for each of the five queued pointer events.
    fx.Frames(5);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_THAT(dragging, ElementsAre(true, true, true));
    ASSERT_EQ(positions.size(), 3u);
    // Each position is 1 minus the distance dragged over the 500 units of travel: 20 / 500 gives
    // 0.96, and 270 / 500 gives 0.46. The last move would pass the end and is held at 0.
    EXPECT_NEAR(positions[0], 0.96f, 1e-4f);
    EXPECT_NEAR(positions[1], 0.46f, 1e-4f);
    EXPECT_NEAR(positions[2], 0.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(ControlsTest, LayoutSizesComeFromTheStrongestElementAndTextMeasuresItsLines) {
    auto* go = Place("label", {0, 0, 100, 100});
    auto* text = go->AddComponent<TextLabel>();
    text->SetFontSize(20);
    text->SetText("<b>Hello</b>\nWorld!!");
    EXPECT_EQ(text->GetParsedText(), "Hello\nWorld!!");
    // Tags and the line break do not count: 5 letters in the first line and 7 characters in the
    // second.
    EXPECT_EQ(text->characterCount(), 12);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(go->rectTransform()), 70); // 7 characters of 10
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(go->rectTransform()), 48); // 2 lines of 24
    auto* element = go->AddComponent<LayoutElement>();
    element->SetPreferredWidth(300);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(go->rectTransform()), 300); // priority 1 beats 0
    element->SetMinHeight(80);
    // The element sets no preferred height, so the text's 48 still applies and is then raised to
    // the minimum of 80.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(go->rectTransform()), 80); // at least the minimum
    element->SetEnabled(false);
    // A disabled element drops out of the calculation, and the text's own width is back.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(go->rectTransform()), 70);

    DrivenRectTransformTracker tracker;
    // The rectangle records which object drives it and which properties; clearing the tracker must
    // release them again.
    tracker.Add(element, go->rectTransform(), DrivenTransformProperties::Scale | DrivenTransformProperties::Pivot);
    EXPECT_EQ(go->rectTransform()->drivenByObject(), element);
    tracker.Clear();
    EXPECT_EQ(go->rectTransform()->drivenProperties(), DrivenTransformProperties::None);
}

} // namespace
