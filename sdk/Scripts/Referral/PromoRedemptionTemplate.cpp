/*
 * Builds the promo form's object tree in code and registers the builder under the template's name,
 * so that instantiating that name yields a wired form. BuildForm keeps the root inactive while it
 * adds the children and fills the form's references, then activates it.
 */
#include "sdk/Scripts/Referral/PromoRedemptionTemplate.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"

namespace VantorSDK::Scripts::Referral {

namespace {
engine::GameObject* Object(const char* name, engine::GameObject* parent, bool active = true) {
    auto* object = engine::GameObject::CreateUI(name, parent->transform());
    object->SetActive(active);
    return object;
}

engine::GameObject* BuildForm(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Promo Code Form", parent);
    root->SetActive(false); // the fields are in place before the form wakes
    auto* form = root->AddComponent<PromoRedemptionManager>();
    auto* field = Object("Promo Code Input", root)->AddComponent<engine::InputField>();
    field->SetTextComponent(Object("Text", field->gameObject())->AddComponent<engine::TextLabel>());
    form->promoCodeInputField = field;
    form->submitButton = Object("Submit Button", root)->AddComponent<engine::Button>();
    // The click passes no code, so Redeem falls back to the field's text. The Ref is checked
    // first, in case the form is gone.
    form->submitButton->onClick += rt::Delegate<>(
        [target = engine::Ref<PromoRedemptionManager>(form)] {
            if (target) target->SubmitPromoCode();
        },
        "Submit Button");
    // Starts hidden; Redeem shows it and Close hides it again.
    form->loadingScreen = Object("Loading Screen", root, false);
    root->SetActive(true);
    return root;
}
} // namespace

void RegisterPromoRedemptionTemplate() { engine::Prefab::Register(kPromoRedemptionTemplate, &BuildForm); }

} // namespace VantorSDK::Scripts::Referral
