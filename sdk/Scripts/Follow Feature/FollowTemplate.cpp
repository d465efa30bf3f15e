/*
 * Builds the follow feature's object trees in code and registers the builders under template
 * names. BuildFollowFeature creates the windows, cover and coin burst, then hands them to one
 * manager along with the networks table. The manager gets the button template by name, not a
 * finished button, so RegisterFollowTemplates has to run before that name can be resolved. Both
 * larger builders keep their root inactive until the last reference is set.
 */
#include "sdk/Scripts/Follow Feature/FollowTemplate.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Follow Feature/FollowButton.h"
#include "sdk/Scripts/General/LayoutObjects.h"
#include "sdk/Scripts/UI/CoinFlyAnimation.h"
#include "sdk/Scripts/UI/PlayAudio.h"

namespace VantorSDK::Scripts::FollowFeature {

using General::Layout::Object;
using General::Layout::Text;

std::vector<FollowButtonManager::Media> FollowNetworksTable() {
    // The helper makes a new sprite for each row, so two calls to this function return tables that
    // share no sprites.
    auto sprite = [](const char* name) { return engine::Ref<engine::Sprite>(engine::Sprite::Create(name, {1, 1})); };
    return {
        {"X", {0.06f, 0.06f, 0.06f, 1}, sprite("Follow X"), "https://x.com/vantorapp", true},
        {"DISCORD", {0.35f, 0.4f, 0.95f, 1}, sprite("Follow Discord"), "https://discord.gg/vantor", true},
        {"VIDEOS", {0.9f, 0.15f, 0.15f, 1}, sprite("Follow Videos"), "https://videos.vantor.example/", false},
    };
}

namespace {

engine::GameObject* BuildFollowButton(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Follow Button", parent);
    // Switched off before the first component is added and on again at the end, so the button is
    // never active with its label, icon or fill references still unset.
    root->SetActive(false);
    auto* button = root->AddComponent<FollowButton>();
    button->button = root->AddComponent<engine::Button>();
    button->fillColor = root->AddComponent<engine::Image>();
    button->icon = Object("Icon", root)->AddComponent<engine::Image>();
    button->rewardAmount = Text("Reward Amount", root, "0");
    button->followText = Text("Follow Text", root, "Follow");
    root->AddComponent<FollowRequestResult>();
    root->AddComponent<FollowResultActionType>();
    root->SetActive(true);
    return root;
}

} // namespace

FollowButtonManager* BuildFollowFeature(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Follow Feature", parent);
    root->SetActive(false);
    // The buttons are the manager's children (Reset removes them all), so its windows sit beside it.
    auto* manager = Object("Follow Buttons", root)->AddComponent<FollowButtonManager>();
    // An alias for the root: whatever is parented to it becomes a sibling of the manager's object,
    // not one of its children.
    auto* windows = root;
    manager->followButtonTemplate = kFollowButtonTemplate;
    manager->medias = FollowNetworksTable();

    // The false argument differs from the plain Object calls below; the two windows and the
    // loading cover are the objects made with it.
    auto* reward = Object("Follow Reward Window", windows, false);
    auto* claim = Object("Claim Button", reward);
    claim->AddComponent<engine::Button>();
    claim->AddComponent<UI::PlayAudio>();
    auto* content = Object("Content", claim);
    Text("Title", content, "Thanks for following us!");
    auto* row = Object("Reward", content);
    Text("amount", row, "0");
    manager->rewardWindow = reward;

    auto* confirm = Object("Follow Alert Window", windows, false);
    // Child order and names form the layout set out in the header: the claim button comes first in
    // the window, and the title first in the content. Add new objects after them.
    Object("Background", confirm);
    auto* panel = Object("Window", confirm);
    auto* body = Object("Body", panel);
    Object("Icon", body)->AddComponent<engine::Image>();
    Text("amount", body, "0");
    auto* scroll = Object("Scroll Snap", body);
    Text("Message", scroll);
    auto* banner = Object("Banner", body);
    Text("Banner Text", banner);
    auto* open = Object("Button - Open", body);
    open->AddComponent<engine::Button>();
    Text("Text", open, "Open");
    manager->alertWindow = confirm;

    manager->loadScreen = Object("Follow Loading Cover", windows, false);
    auto* coins = Object("Follow Coins", windows)->AddComponent<UI::CoinFlyAnimation>();
    // The coin is also referred to by template name, so its registration below belongs with the
    // feature's.
    coins->coin = engine::Prefab(kFollowCoinTemplate);
    coins->maxObjects = 7;
    coins->minAnimDuration = 0.4f;
    coins->maxAnimDuration = 0.8f;
    manager->coinAnimation = coins;
    root->SetActive(true);
    return manager;
}

// Each name is checked before it is registered, so a repeated call leaves existing registrations
// alone and fills in only the absent ones.
void RegisterFollowTemplates() {
    if (!engine::Prefab::IsRegistered(kFollowCoinTemplate))
        engine::Prefab::Register(kFollowCoinTemplate, [](engine::Transform* parent) {
            auto* coin = engine::GameObject::CreateUI("Follow Coin", parent);
            coin->AddComponent<engine::Image>();
            return coin;
        });
    if (!engine::Prefab::IsRegistered(kFollowButtonTemplate)) engine::Prefab::Register(kFollowButtonTemplate, BuildFollowButton);
    // A template builder returns its topmost object, but BuildFollowFeature returns the manager,
    // which sits one level down on "Follow Buttons". One step to the parent gets back to "Follow
    // Feature"; nesting the manager deeper would make this return the wrong object.
    if (!engine::Prefab::IsRegistered(kFollowFeatureTemplate))
        engine::Prefab::Register(kFollowFeatureTemplate,
                                 [](engine::Transform* parent) { return BuildFollowFeature(parent)->transform()->parent()->gameObject(); });
}

} // namespace VantorSDK::Scripts::FollowFeature
