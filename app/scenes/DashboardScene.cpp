#include "app/scenes/DashboardScene.h"

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "platform/navigation/SceneLoader.h"
#include "platform/navigation/View.h"
#include "sdk/Scripts/Account/AccountSettings.h"
#include "sdk/Scripts/Account/AccountViewTemplate.h"
#include "sdk/Scripts/Account/ChangeEmail.h"
#include "sdk/Scripts/Account/AuthViewTemplate.h"
#include "sdk/Scripts/Cashout/CashOutViewTemplate.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterTemplate.h"
#include "sdk/Scripts/Referral/PromoRedemptionTemplate.h"
#include "sdk/Scripts/Referral/ReferralTemplate.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Account/FacebookAuth.h"
#include "sdk/Scripts/Account/GoogleAuth.h"
#include "sdk/Scripts/Account/LumenyAppleAuth.h"
#include "sdk/Scripts/Dashboard/UserAvatarHandler.h"
#include "sdk/Scripts/Account/Profile/UserProfileTemplate.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionContainer.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionTemplate.h"
#include "sdk/Scripts/CrossPromotion/VantorGamesHandler.h"
#include "sdk/Scripts/Dashboard/DashboardDisplays.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEventHandler.h"
#include "sdk/Scripts/Effects/ButtonShine.h"
#include "sdk/Scripts/Follow Feature/FollowTemplate.h"
#include "sdk/Scripts/Helper/Components/DashboardReferences.h"
#include "sdk/Scripts/Helper/Components/LevelChangerHandler.h"
#include "sdk/Scripts/Integrations/Adjust/AdjustHandler.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/Verification/VerificationHandler.h"
#include "sdk/Scripts/Verification/VerificationViewTemplate.h"
#include "sdk/Streak/Scripts/Loader/DashboardPanelLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include <utility>

namespace app::scenes {

using VantorSDK::Scripts::Dashboard::DashboardManager;

namespace {

engine::GameObject* Object(const char* name, engine::GameObject* parent, bool active = true) {
    auto* object = engine::GameObject::CreateUI(name, parent->transform());
    object->SetActive(active);
    return object;
}

engine::TextLabel* Text(const char* name, engine::GameObject* parent) {
    return Object(name, parent)->AddComponent<engine::TextLabel>();
}

// A button whose press calls the dashboard's handler.
engine::GameObject* Button(const char* name, engine::GameObject* parent, DashboardManager* dashboard,
                           void (DashboardManager::*handler)(), bool active = true) {
    auto* object = Object(name, parent, active);
    auto* button = object->AddComponent<engine::Button>();
    button->onClick += rt::Delegate<>([target = engine::Ref<DashboardManager>(dashboard), handler] {
        if (target) (target.Get()->*handler)();
    });
    return object;
}

platform::navigation::View* View(const char* name, engine::GameObject* parent) {
    auto* view = Object(name, parent)->AddComponent<platform::navigation::View>();
    view->category = "Vantor";
    view->viewName = name;
    return view;
}

// The Google, Facebook and (web) Apple adapters beside the credential handler, which hands the first two
// to the sign-in view; the view holds the Apple one itself.
void PlaceProviderAdapters(VantorSDK::Scripts::Account::CredentialHandler* credentials,
                           VantorSDK::Scripts::Account::AuthHandler* view, engine::GameObject* canvas) {
    using namespace VantorSDK::Scripts::Account;
    auto* adapters = engine::GameObject::Create("Sign In Adapters");
    credentials->GoogleAuth = engine::Ref<Auth>(Object("Google Auth", adapters)->AddComponent<GoogleAuth>());
    credentials->FacebookAuth = engine::Ref<Auth>(Object("Facebook Auth", adapters)->AddComponent<FacebookAuth>());
    // Its loading screen is set before it wakes, as the layout would.
    auto* appleObject = Object("Apple Auth", adapters, false);
    auto* apple = appleObject->AddComponent<LumenyAppleAuth>();
    apple->_loadingScreen = engine::Ref<engine::GameObject>(Object("Apple Sign In Loading", canvas, false));
    appleObject->SetActive(true);
    credentials->AppleAuth = engine::Ref<Auth>(apple);
    if (view) view->aAuth = engine::Ref<Auth>(apple);
}

// The dashboard's interface sounds: the service on its own object with its audio source, each clip
// named after its field, as the screens expect them.
void PlaceSoundEffects() {
    using VantorSDK::Scripts::UI::SoundEffects;
    auto* object = engine::GameObject::Create("Sound Effects");
    object->AddComponent<engine::AudioSource>();
    auto* sounds = object->AddComponent<SoundEffects>();
    const std::pair<engine::Ref<engine::AudioClip> SoundEffects::*, const char*> clips[] = {
        {&SoundEffects::playButton, "playButton"},
        {&SoundEffects::cashOutButton, "cashOutButton"},
        {&SoundEffects::moreGamesButton, "moreGamesButton"},
        {&SoundEffects::surveyButton, "surveyButton"},
        {&SoundEffects::onCashOut, "onCashOut"},
        {&SoundEffects::onCashOutComplete, "onCashOutComplete"},
        {&SoundEffects::uiButton1, "uiButton1"},
        {&SoundEffects::uiButton3, "uiButton3"},
        {&SoundEffects::uiButton4, "uiButton4"},
        {&SoundEffects::uiButton6, "uiButton6"},
        {&SoundEffects::uiButton7, "uiButton7"},
        {&SoundEffects::uiError, "uiError"},
        {&SoundEffects::uiAlert, "uiAlert"},
        {&SoundEffects::pageSwitch, "pageSwitch"},
        {&SoundEffects::uiSwitch, "uiSwitch"},
    };
    for (const auto& [field, name] : clips) sounds->*field = engine::AudioClip::Create(name);
}

} // namespace

void BuildDashboard() {
    PlaceSoundEffects();
    // The camera the streak window's canvas is drawn by.
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>()->SetOrthographic(true);
    auto* canvas = engine::GameObject::CreateUI("Dashboard Canvas");
    auto* root = engine::GameObject::Create("Dashboard");
    auto* d = root->AddComponent<DashboardManager>();

    auto* ui = engine::GameObject::Create("UI Controller")->AddComponent<VantorSDK::Scripts::UI::UIController>();
    ui->Dashboard = View("Dashboard View", canvas);
    ui->Background = View("Background View", canvas);
    ui->Account = View("Account View", canvas);
    ui->Auth = View("Auth View", canvas);
    // The sign-in view's objects come from the SDK's template; the credential handler carries out what it asks.
    auto* authView = engine::Object::Instantiate(VantorSDK::Scripts::Account::kAuthViewTemplate, ui->Auth->transform());
    auto* credentials = engine::GameObject::Create("Credential Handler")->AddComponent<VantorSDK::Scripts::Account::CredentialHandler>();
    PlaceProviderAdapters(credentials, authView->GetComponentInChildren<VantorSDK::Scripts::Account::AuthHandler>(true), canvas);
    ui->Verification = View("Verification View", canvas);
    ui->Verification->showOnMessage = "verification";
    // The code screen that the e-mail change, the account deletion and the cash-out share.
    auto* codeScreen =
        engine::Object::Instantiate(VantorSDK::Scripts::Verification::kVerificationViewTemplate, ui->Verification->transform());
    if (auto* handler = codeScreen->GetComponentInChildren<VantorSDK::Scripts::Verification::VerificationHandler>(true))
        handler->VerificationView = ui->Verification;
    ui->CashOut = View("Cash Out View", canvas);
    engine::Object::Instantiate(VantorSDK::Scripts::Cashout::kCashOutViewTemplate, ui->CashOut->transform());
    // The cash-out view loads the player's cash-out state each time it is enabled: it is switched off while
    // another screen has the front; the code screen comes up over it.
    ui->CashOut->showOnMessage = "cashout";
    ui->CashOut->hideOnMessages = {"dashboard", "auth", "account"};
    ui->CashOut->deactivateGameObjectWhenHidden = true;
    ui->CashOut->startHidden = true;
    auto* view = ui->Dashboard->gameObject();

    // Points, party power and multiplier.
    d->LoyaltyPoints = Object("Loyalty Points", view);
    d->LoyaltyPointsTotal = Text("Loyalty Points Total", d->LoyaltyPoints.Get());
    // The points box is also the display the points-gift window counts up into, with its coin icon.
    auto* points = d->LoyaltyPoints->AddComponent<VantorSDK::Scripts::Dashboard::VantorPointsDashboardDisplay>();
    points->pointsText = d->LoyaltyPointsTotal;
    points->VantorCoin = Object("Vantor Coin", d->LoyaltyPoints.Get())->rectTransform();
    d->StaminaBar = Object("Stamina Bar", view);
    auto* stamina = d->StaminaBar->AddComponent<engine::Animation>();
    stamina->AddClip(engine::AnimationClip::Create("Stamina Pulse", 0.5f), "Stamina Pulse");
    d->StaminaTotal = Text("Stamina Total", d->StaminaBar.Get());
    d->Multiplier = Object("Multiplier", view);
    d->MultiplierAmount = Text("Multiplier Amount", d->Multiplier.Get());
    d->MultiplierTimer = Text("Multiplier Timer", d->Multiplier.Get());
    // What the reward windows reach: the points display they hide and count into, the badge the
    // multiplier window flies into.
    auto* references = Object("Dashboard References", view)->AddComponent<VantorSDK::Scripts::Helper::Components::DashboardReferences>();
    references->VantorPointsDisplay = d->LoyaltyPoints;
    references->MultiplierBadge = d->Multiplier->rectTransform();

    // Signed-in and signed-out buttons.
    d->SignedInButtonContainer = Object("Signed In Buttons", view);
    Button("Account Settings Button", d->SignedInButtonContainer.Get(), d, &DashboardManager::OnAccountSettingsButtonPressed);
    namespace Profile = VantorSDK::Scripts::Account::Profile;
    d->settingsButtonAvatar = engine::Object::Instantiate(Profile::kAvatarSlotTemplate, d->SignedInButtonContainer->transform())
                                  ->GetComponent<Profile::UserAvatarHandler>();
    // The profile header and its edit window.
    engine::Object::Instantiate(Profile::kUserProfileTemplate, view->transform());
    d->SignedOutButtonContainer = Object("Signed Out Buttons", view);
    Button("Sign In Button", d->SignedOutButtonContainer.Get(), d, &DashboardManager::OnAuthButtonPressed);

    // The cash-out slot.
    auto* cashout = Object("Cash Out", view);
    d->SignedInCashoutButtonPlaceholder = Object("Cash Out Placeholder", cashout);
    d->CashOutAuthButton = Button("Cash Out Auth Button", cashout, d, &DashboardManager::OnAuthButtonPressed, false);
    d->CashOutButtons = {Button("Cash Out Button", cashout, d, &DashboardManager::OnCashoutButtonPressed, false)};
    auto* unavailable = Button("Cash Out Unavailable Button", cashout, d, &DashboardManager::OnCashoutButtonPressed, false);
    unavailable->AddComponent<engine::Image>();
    unavailable->AddComponent<VantorSDK::Scripts::Effects::ButtonShine>();
    d->CashOutUnavailableButtons = {unavailable};
    d->CashOutNotEnoughPoints = {Object("Not Enough Points", unavailable, false)};
    d->CashOutProcessing = {Object("Cash Out Processing", unavailable, false)};
    d->CashOutComplete = {Object("Cash Out Complete", unavailable, false)};
    d->CashOutPendingReview = {Object("Cash Out Pending Review", unavailable, false)};
    auto* timers = Object("Cash Out Timer", unavailable, false);
    d->CashOutTimers = {timers};
    d->CashOutResetTime = {Text("Cash Out Reset Time", timers)};
    d->CashOutGreenBG = engine::Sprite::Create("Cash Out Green", {1, 1});
    d->CashOutGrayBG = engine::Sprite::Create("Cash Out Gray", {1, 1});

    // Play: the two variants, the countdown that stands in for them, the play entry and its loader.
    d->PlayButtonAd = Button("Play Button", view, d, &DashboardManager::OnPlayButtonPressed);
    d->PlayButtonFree = Button("Play Button Free", view, d, &DashboardManager::OnPlayButtonPressed, false);
    d->PlayResetTimer = Object("Play Reset Timer", view, false);
    d->TimerText = Text("Play Reset Timer Text", d->PlayResetTimer.Get());
    auto* loader = engine::GameObject::Create("Loading Loader")->AddComponent<platform::navigation::SceneLoader>();
    loader->sceneName = Constants::Scenes::LOADING_SCENE;
    d->Loader = loader;
    d->playHandler = engine::GameObject::Create("Play Entry")->AddComponent<VantorSDK::Scripts::Dashboard::PlayHandler>();

    // More games and the promotion carousel.
    d->CrossPromotionPanel = engine::Object::Instantiate(VantorSDK::Scripts::CrossPromotion::kMoreGamesPanelTemplate, view->transform());
    d->vantorGamesHandler = d->CrossPromotionPanel->GetComponent<VantorSDK::Scripts::CrossPromotion::VantorGamesHandler>();
    d->CrossPromotionContainer = engine::Object::Instantiate(VantorSDK::Scripts::CrossPromotion::kCrossPromotionTemplate, view->transform());
    d->crossPromotionContainerScript =
        d->CrossPromotionContainer->GetComponent<VantorSDK::Scripts::CrossPromotion::CrossPromotionContainer>();
    engine::Object::Instantiate(VantorSDK::Scripts::CrossPromotion::kPolaroidAdTemplate, view->transform());

    // A staging build's label, a strip across the view whose text shrinks to fit it.
    d->StagingLabel = Object("Staging Label", view, false);
    auto* staging = Text("Staging Label Text", d->StagingLabel.Get());
    staging->rectTransform()->SetSizeDelta({320, 48});
    staging->SetFontSize(36);
    staging->fontSizeMin = 12;
    staging->fontSizeMax = 36;
    d->VersionText = Text("Version Text", view);

    // The account screen's objects come from the SDK's template.
    auto* account = engine::Object::Instantiate(VantorSDK::Scripts::Account::kAccountViewTemplate, ui->Account->transform());
    d->accountSettings = account->GetComponent<VantorSDK::Scripts::Account::AccountSettings>();
    d->accountSettings->changeEmailScript->accountSettingsView = ui->Account;
    // The account screen sets itself up for the player each time it is enabled: it is switched off while
    // another screen has the front, and the code screen comes up over it.
    ui->Account->showOnMessage = "account";
    ui->Account->hideOnMessages = {"dashboard", "auth", "cashout"};
    ui->Account->deactivateGameObjectWhenHidden = true;
    ui->Account->startHidden = true;
    // The follow reward: its button, windows and cover, counting up into the points box.
    auto* follow = engine::Object::Instantiate(VantorSDK::Scripts::FollowFeature::kFollowFeatureTemplate, view->transform())
                       ->GetComponentInChildren<VantorSDK::Scripts::FollowFeature::FollowButtonManager>();
    follow->NumPoints = d->LoyaltyPointsTotal;
    engine::Object::Instantiate(VantorSDK::Scripts::Referral::kPromoRedemptionTemplate, view->transform());
    // The referral buttons and their sliding panel.
    engine::Object::Instantiate(VantorSDK::Scripts::Referral::kReferralPanelTemplate, view->transform());
    // The message center over the dashboard, and its button with the new-messages badge.
    namespace NotificationCenter = VantorSDK::Scripts::Dashboard::NotificationCenter;
    auto* messages = engine::Object::Instantiate(NotificationCenter::kNotificationCenterTemplate, canvas->transform())
                         ->GetComponent<NotificationCenter::NotificationCenterManager>();
    NotificationCenter::BuildNotificationCenterButton(d->SignedInButtonContainer->transform(), messages);

    // The streak: the window's loader, and the streak-point panel that opens it, first in the right-hand
    // bar for a signed-in player.
    namespace StreakLoader = VantorSDK::Streak::Scripts::Loader;
    namespace StreakUI = VantorSDK::Streak::Scripts::UI;
    auto* streak = Object("Streak Loaders", view, false);
    auto* windowLoader = streak->AddComponent<StreakLoader::StreakWindowLoader>();
    windowLoader->streakWindow =
        std::make_shared<VantorSDK::Scripts::AssetLoading::ComponentReference<StreakUI::StreakWindow>>("streak-window");
    auto* panelLoader = streak->AddComponent<StreakLoader::DashboardPanelLoader>();
    panelLoader->dashboardRightBar = Object("Right Bar", view)->transform();
    panelLoader->windowLoader = windowLoader;
    panelLoader->streakDashboardDisplay =
        std::make_shared<VantorSDK::Scripts::AssetLoading::ComponentReference<StreakUI::StreakPointPanelDisplay>>(
            "streak-dashboard-panel");
    panelLoader->spawnOnSignedIn = true;
    streak->SetActive(true);

    auto* levels = Object("Level Changer", view)->AddComponent<VantorSDK::Scripts::Helper::Components::LevelChangerHandler>();
    levels->levelChangerContainer = Object("Level Changer Container", levels->gameObject(), false);
    levels->levelDisplayText = Text("Level Changer Text", levels->levelChangerContainer.Get());

    // The attribution wrapper beside the attribution SDK's own object.
    VantorSDK::Scripts::Integrations::Adjust::AdjustHandler::PlaceWithSdk();
    // The conversion milestones and their delivery.
    VantorSDK::Scripts::DownFunnelEvents::DownFunnelEventHandler::PlaceWithTrackers();
}

} // namespace app::scenes
