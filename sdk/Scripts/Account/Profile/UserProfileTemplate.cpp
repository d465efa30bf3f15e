/*
 * Builds three UI object trees in code and registers a builder for each under its prefab name.
 * Small helpers each make one named child with its component, and the larger builders store what
 * they return in the fields of the handler components. The trees refer to one another by prefab
 * name: the profile holds the category list template and the list holds the slot template, while
 * the profile's own two avatars are built in place. The slot and the profile are filled while
 * their root is inactive and switched on last, so a field added later belongs before that final
 * switch.
 */
#include "sdk/Scripts/Account/Profile/UserProfileTemplate.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/ui/Image.h"
#include "sdk/Scripts/Account/Profile/AvatarCategoryList.h"

namespace VantorSDK::Scripts::Account::Profile {

namespace {

engine::GameObject* Object(const char* name, engine::GameObject* parent, bool active = true) {
    auto* object = engine::GameObject::CreateUI(name, parent->transform());
    object->SetActive(active);
    return object;
}

engine::TextLabel* Text(const char* name, engine::GameObject* parent) {
    return Object(name, parent)->AddComponent<engine::TextLabel>();
}

// The press is a plain function pointer, so the lambdas passed here cannot capture anything. The
// handler travels in an engine::Ref that is tested at each click, and a click that finds it empty
// does nothing.
engine::Button* Button(const char* name, engine::GameObject* parent, UserProfileHandler* handler,
                       void (*press)(UserProfileHandler&)) {
    auto* button = Object(name, parent)->AddComponent<engine::Button>();
    button->onClick += rt::Delegate<>(
        [target = engine::Ref<UserProfileHandler>(handler), press] {
            if (target) press(*target.Get());
        },
        name);
    return button;
}

// The label becomes a child of the field's own object and is handed over as the component that
// shows the typed text.
engine::InputField* Field(const char* name, engine::GameObject* parent) {
    auto* field = Object(name, parent)->AddComponent<engine::InputField>();
    field->SetTextComponent(Text("Text", field->gameObject()));
    return field;
}

UserAvatarHandler* Slot(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Avatar", parent);
    root->SetActive(false); // the fields are in place before it wakes
    root->AddComponent<engine::Image>();
    auto* slot = root->AddComponent<UserAvatarHandler>();
    slot->image = root->GetComponent<engine::Image>();
    // The sprite is kept as the fallback and also shown at once, so a new slot has a picture
    // before an avatar is set.
    slot->unavailable = engine::SpriteCatalog::Get(kUnavailableAvatarSprite);
    slot->image->SetSprite(slot->unavailable.Get());
    // Both markers are inactive in their own right, so waking the root below does not show them.
    slot->selected = Object("Selected", root, false);
    slot->selfLoadingSpinner = Object("Spinner", root, false);
    root->SetActive(true);
    return slot;
}

// No slots are made here: the list gets the slot prefab to copy and the empty "Avatars" transform
// to put the copies under.
engine::GameObject* BuildCategoryList(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Avatar Category List", parent);
    auto* list = root->AddComponent<AvatarCategoryList>();
    list->slotTemplate = engine::Prefab(kAvatarSlotTemplate);
    list->categoryLabelEntry = Object("Category Label", root);
    list->categoryLabelText = Text("Category Label Text", list->categoryLabelEntry.Get());
    list->listContent = Object("Avatars", root)->transform();
    return root;
}

engine::GameObject* BuildProfile(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("User Profile", parent);
    root->SetActive(false); // the layout is filled before the handler wakes
    auto* h = root->AddComponent<UserProfileHandler>();
    h->loadingOverlay = engine::Resources::Load<Config::LoadingOverlay_SO>("Loading Overlay");
    h->avatarCategoryListTemplate = engine::Prefab(kAvatarCategoryListTemplate);

    // The header.
    auto* header = Object("Profile Header", root);
    // The header and its no-profile counterpart are lists of one object each, and they start in
    // opposite states.
    h->profileHeaderItems = {header};
    h->noProfileHeaderItems = {Object("No Profile Header", root, false)};
    h->userAvatar = Slot(header->transform());
    h->userNameField = Text("User Name", header);
    h->displayNameField = Text("Display Name", header);
    h->editProfileButton = Button("Edit Profile Button", header, h, [](UserProfileHandler& p) { p.OpenEditWindowAsync(); });

    // The edit window.
    auto* window = Object("Edit Profile", root, false);
    h->editProfileScreen = window;
    h->avatarPreview = Slot(window->transform());
    h->editUserNameField = Field("User Name Field", window);
    h->editDisplayNameField = Field("Display Name Field", window);
    // Both buttons close the window through the same method; only the flag tells them apart, false
    // for save and true for cancel.
    Button("Save Button", window, h, [](UserProfileHandler& p) { p.CloseEditWindowAsync(false); });
    Button("Cancel Button", window, h, [](UserProfileHandler& p) { p.CloseEditWindowAsync(true); });
    auto* scroll = Object("Avatar Scroll", window);
    h->verticalDragTarget = scroll->AddComponent<engine::ScrollRect>();
    h->verticalDragTarget->horizontal = false;
    auto* content = Object("Content", scroll);
    h->verticalDragTarget->SetContent(content->rectTransform());
    // One rect serves both the scroll view, which moves it, and the handler. The top and bottom
    // spaces are its children and so scroll with it.
    h->categoryListContentRect = content->rectTransform();
    h->topSpaceAndHeader = Object("Top Space And Header", content)->rectTransform();
    h->bottomSpace = Object("Bottom Space", content)->rectTransform();

    root->SetActive(true);
    return root;
}

} // namespace

void RegisterUserProfileTemplates() {
    // Slot returns its component, so the lambda passes on the game object a builder has to return;
    // the other two already return their root.
    engine::Prefab::Register(kAvatarSlotTemplate, [](engine::Transform* parent) { return Slot(parent)->gameObject(); });
    engine::Prefab::Register(kAvatarCategoryListTemplate, &BuildCategoryList);
    engine::Prefab::Register(kUserProfileTemplate, &BuildProfile);
}

} // namespace VantorSDK::Scripts::Account::Profile
