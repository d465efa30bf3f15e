/*
 * Builds the code screen's object tree in code and registers that builder under the template's
 * key, so that making the template runs BuildVerificationView. The root stays inactive while the
 * handler's public fields are filled with the objects just made, and is activated last. From then
 * on the handler drives the labels, boxes and animator through those fields, while the back button
 * calls into it through a delegate.
 */
#include "sdk/Scripts/Verification/VerificationViewTemplate.h"

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "sdk/Scripts/General/LayoutObjects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/General/LoadingAnimation.h"

namespace VantorSDK::Scripts::Verification {

namespace {

using General::Layout::Object;
using General::Layout::Text;

// A digits field whose background the screen paints.
engine::InputField* Field(const std::string& name, engine::GameObject* parent) {
    auto* field = General::Layout::Field(name, parent, engine::InputField::ContentType::IntegerNumber);
    field->SetTargetGraphic(field->gameObject()->AddComponent<engine::Image>());
    return field;
}

// Idle until "Verified", then one clip whose last moment reports the end through the relay.
engine::Animator* VerifiedAnimation(engine::GameObject* parent) {
    // The relay and the animator share this object, so the clip's event is raised where the relay
    // sits.
    auto* animated = Object("Verified Animation", parent);
    animated->AddComponent<LoadingAnimation>();
    auto* animator = animated->AddComponent<engine::Animator>();
    auto* clip = engine::AnimationClip::Create("Verified", kVerifiedAnimationSeconds);
    // The event time equals the clip length, so with 1.0 seconds it falls on the clip's very end.
    // Change both together through the constant.
    clip->AddEvent({kVerifiedAnimationSeconds, "VerifiedAnimationDone"});
    const int layer = animator->AddLayer("Base Layer");
    animator->AddState(layer, "Idle", {}, 0.0f);
    animator->AddState(layer, "Verified", {clip});
    // The last argument is the condition that starts the clip. The way back names none, so the
    // animator returns to Idle by itself and can play again.
    animator->AddTransition(layer, "Idle", "Verified", "Verified");
    animator->AddTransition(layer, "Verified", "Idle");
    return animator;
}

} // namespace

VerificationHandler* BuildVerificationView(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Verification", parent);
    // The layout is filled before the screen wakes its logic.
    root->SetActive(false);
    auto* screen = root->AddComponent<VerificationHandler>();
    screen->Top = Text("Top", root, "Verify Email");
    screen->Body = Text("Body", root);
    screen->ErrorText = Text("Error Text", root, "", false);
    auto* boxes = Object("Code", root);
    for (int i = 0; i < VerificationHandler::kNUM_DIGITS; ++i) {
        auto* box = Field("Code Box " + std::to_string(i + 1), boxes);
        // The boxes only display digits; typing goes to the hidden field made below.
        box->readOnly = true;
        screen->CodeInputField[static_cast<size_t>(i)] = box;
    }
    screen->FakeInputField = Field("Hidden Code Field", root);
    auto* back = Object("Back Button", root)->AddComponent<engine::Button>();
    Text("Text", back->gameObject(), "Back");
    // The button holds a Ref, not a bare pointer, so a press after the screen is destroyed finds
    // it empty and does nothing.
    back->onClick += rt::Delegate<>(
        [target = engine::Ref<VerificationHandler>(screen)] {
            if (target) target->OnBackButtonPressed();
        },
        "OnBackButtonPressed");
    screen->Loading = Object("Loading", root, false);
    screen->LoadingAnimator = VerifiedAnimation(root);
    // Must stay after the last field assignment, or the handler would wake with some of its
    // objects still null.
    root->SetActive(true);
    return screen;
}

void RegisterVerificationViewTemplate() {
    engine::Prefab::Register(kVerificationViewTemplate,
                             [](engine::Transform* parent) { return BuildVerificationView(parent)->gameObject(); });
}

} // namespace VantorSDK::Scripts::Verification
