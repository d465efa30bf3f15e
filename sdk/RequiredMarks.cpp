/*
 * Tells the required-reference checker which fields of the SDK's components and assets have to be
 * filled in the editor. Each mark pairs a field's name as text with a pointer to that member, and
 * the pointer ties the name to its class. Marks that hold on both mobile platforms are gathered in
 * one table and registered in a loop; those for a single platform go one by one to the attribute
 * class of that platform. Nothing is checked here: the code only hands over the marks, so the
 * checker knows about these fields only after this function has run.
 */
#include "sdk/RequiredMarks.h"

#include "engine/Animator.h"
#include "engine/RectTransform.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "sdk/Scripts/Account/AccountSettings.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Account/GameSettings.h"
#include "sdk/Scripts/Account/LumenyAppleAuth.h"
#include "sdk/Scripts/Attributes/RequiredAttributes.h"
#include "sdk/Scripts/Config/BlockingOverlay.h"
#include "sdk/Scripts/Config/LoadingOverlay_SO.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionContainer.h"
#include "sdk/Scripts/CrossPromotion/VantorGamesHandler.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Game/EarlyRatingRequestTrigger.h"
#include "sdk/Scripts/Helper/Components/DashboardReferences.h"
#include "sdk/Scripts/Loading/LoadingHandler.h"
#include "sdk/Scripts/Referral/ReferralHandler.h"
#include "sdk/Scripts/Trivia/LoadingScreenTrivia.h"
#include "sdk/Scripts/UI/DeltaProgressBar.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/SoundHandler.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/UI/Web/WebViewAdapter.h"
#include "sdk/Streak/Scripts/Loader/DashboardPanelLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"
#include "sdk/Streak/Scripts/UI/ClaimButton.h"
#include "sdk/Scripts/Verification/VerificationHandler.h"
#include "platform/navigation/SceneLoader.h"
#include "platform/navigation/View.h"

namespace VantorSDK {

// The using lines stay inside the function, so the short names do not leak into the rest of the
// namespace. With Scripts opened this way, a name such as UI::SoundHandler means
// VantorSDK::Scripts::UI::SoundHandler. Forming a pointer to a member needs the full class
// definition, which is why the header of each marked class is included above; a mark for a new
// class needs its header there too, and the field has to be accessible from this free function.
void RegisterRequiredMarks() {
    using namespace Scripts;
    using Attributes::AndroidRequiredAttribute;
    using Attributes::IOSRequiredAttribute;
    using Attributes::Mark;
    using Attributes::RequiredAttribute;
    using Dashboard::DashboardManager;

    // Mark turns member pointers of different classes and field types into one common type, which
    // lets them share an array. The compiler checks the pointer but not the text beside it: after
    // renaming a field, the build stops at the pointer, while a stale string would pass unnoticed,
    // so change both together. The text repeats the member's exact spelling, as in
    // "popupCloseButtton" with its three t's. Names are not unique: "closeButton" and "webView"
    // each occur for both ReferralHandler and NotificationCenterManager, so a name means something
    // only together with its class. The Streak classes are written from the global namespace
    // because plain UI would find Scripts::UI.
    const Attributes::RequiredFieldMark required[] = {
        Mark("FacebookAuth", &Account::CredentialHandler::FacebookAuth),
        Mark("GoogleAuth", &Account::CredentialHandler::GoogleAuth),
        Mark("effectsToggle", &Account::GameSettings::effectsToggle),
        Mark("musicToggle", &Account::GameSettings::musicToggle),
        Mark("blurOverlay", &Config::BlockingOverlay::blurOverlay),
        Mark("loadingOverlay", &Config::BlockingOverlay::loadingOverlay),
        Mark("loadingTemplate", &Config::LoadingOverlay_SO::loadingTemplate),
        Mark("vantorGamesContainer", &CrossPromotion::VantorGamesHandler::vantorGamesContainer),
        Mark("moreVantorGamesButton", &CrossPromotion::VantorGamesHandler::moreVantorGamesButton),
        Mark("CashOutAuthButton", &DashboardManager::CashOutAuthButton),
        Mark("CashOutButtons", &DashboardManager::CashOutButtons),
        Mark("CashOutComplete", &DashboardManager::CashOutComplete),
        Mark("CashOutGrayBG", &DashboardManager::CashOutGrayBG),
        Mark("CashOutGreenBG", &DashboardManager::CashOutGreenBG),
        Mark("CashOutNotEnoughPoints", &DashboardManager::CashOutNotEnoughPoints),
        Mark("CashOutPendingReview", &DashboardManager::CashOutPendingReview),
        Mark("CashOutProcessing", &DashboardManager::CashOutProcessing),
        Mark("CashOutResetTime", &DashboardManager::CashOutResetTime),
        Mark("CashOutTimers", &DashboardManager::CashOutTimers),
        Mark("CashOutUnavailableButtons", &DashboardManager::CashOutUnavailableButtons),
        Mark("CrossPromotionContainer", &DashboardManager::CrossPromotionContainer),
        Mark("CrossPromotionPanel", &DashboardManager::CrossPromotionPanel),
        Mark("Loader", &DashboardManager::Loader),
        Mark("SignedInButtonContainer", &DashboardManager::SignedInButtonContainer),
        Mark("SignedInCashoutButtonPlaceholder", &DashboardManager::SignedInCashoutButtonPlaceholder),
        Mark("SignedOutButtonContainer", &DashboardManager::SignedOutButtonContainer),
        Mark("StagingLabel", &DashboardManager::StagingLabel),
        Mark("TimerText", &DashboardManager::TimerText),
        Mark("VersionText", &DashboardManager::VersionText),
        Mark("accountSettings", &DashboardManager::accountSettings),
        Mark("vantorGamesHandler", &DashboardManager::vantorGamesHandler),
        Mark("crossPromotionContainerScript", &DashboardManager::crossPromotionContainerScript),
        Mark("playHandler", &DashboardManager::playHandler),
        Mark("moreGamesButton", &UI::SoundEffects::moreGamesButton),
        Mark("onCashOut", &UI::SoundEffects::onCashOut),
        Mark("onCashOutComplete", &UI::SoundEffects::onCashOutComplete),
        Mark("playButton", &UI::SoundEffects::playButton),
        Mark("MusicOff", &UI::SoundHandler::MusicOff),
        Mark("SoundOff", &UI::SoundHandler::SoundOff),
        Mark("particles", &Game::EarlyRatingRequestTrigger::particles),
        Mark("ratingRequestDialogAnimator", &Game::EarlyRatingRequestTrigger::ratingRequestDialogAnimator),
        Mark("viewCamera", &Game::EarlyRatingRequestTrigger::viewCamera),
        Mark("VantorPointsDisplay", &Helper::Components::DashboardReferences::VantorPointsDisplay),
        Mark("DashboardCamera", &Helper::Components::DashboardReferences::DashboardCamera),
        Mark("MultiplierBadge", &Helper::Components::DashboardReferences::MultiplierBadge),
        Mark("Account", &UI::UIController::Account),
        Mark("Auth", &UI::UIController::Auth),
        Mark("Background", &UI::UIController::Background),
        Mark("Dashboard", &UI::UIController::Dashboard),
        Mark("Verification", &UI::UIController::Verification),
        Mark("closeButton", &Referral::ReferralHandler::closeButton),
        Mark("expandingLine", &Referral::ReferralHandler::expandingLine),
        Mark("referralDetailsButton", &Referral::ReferralHandler::referralDetailsButton),
        Mark("referralLedgerButton", &Referral::ReferralHandler::referralLedgerButton),
        Mark("referralWebViewOverlay", &Referral::ReferralHandler::referralWebViewOverlay),
        Mark("webView", &Referral::ReferralHandler::webView),
        Mark("webviewHeaderText", &Referral::ReferralHandler::webviewHeaderText),
        Mark("_loadingHandler", &Trivia::LoadingScreenTrivia::_loadingHandler),
        Mark("previousProgressFill", &UI::DeltaProgressBar::previousProgressFill),
        Mark("updatedProgressFill", &UI::DeltaProgressBar::updatedProgressFill),
        Mark("Body", &Verification::VerificationHandler::Body),
        Mark("CodeInputField", &Verification::VerificationHandler::CodeInputField),
        Mark("ErrorText", &Verification::VerificationHandler::ErrorText),
        Mark("FakeInputField", &Verification::VerificationHandler::FakeInputField),
        Mark("Loading", &Verification::VerificationHandler::Loading),
        Mark("LoadingAnimator", &Verification::VerificationHandler::LoadingAnimator),
        Mark("Top", &Verification::VerificationHandler::Top),
        Mark("VerificationView", &Verification::VerificationHandler::VerificationView),
        Mark("closeButton", &Dashboard::NotificationCenter::NotificationCenterManager::closeButton),
        Mark("goBackButton", &Dashboard::NotificationCenter::NotificationCenterManager::goBackButton),
        Mark("headerBackground", &Dashboard::NotificationCenter::NotificationCenterManager::headerBackground),
        Mark("notificationCenterHeader", &Dashboard::NotificationCenter::NotificationCenterManager::notificationCenterHeader),
        Mark("notificationCenterOverlayAnimator",
             &Dashboard::NotificationCenter::NotificationCenterManager::notificationCenterOverlayAnimator),
        Mark("notificationCenterWindow", &Dashboard::NotificationCenter::NotificationCenterManager::notificationCenterWindow),
        Mark("popupCloseButtton", &Dashboard::NotificationCenter::NotificationCenterManager::popupCloseButtton),
        Mark("webView", &Dashboard::NotificationCenter::NotificationCenterManager::webView),
        Mark("backgroundImage", &UI::Web::WebViewAdapter::backgroundImage),
        Mark("loadingScreen", &UI::Web::WebViewAdapter::loadingScreen),
        Mark("webViewContainer", &UI::Web::WebViewAdapter::webViewContainer),
        Mark("dashboardRightBar", &::VantorSDK::Streak::Scripts::Loader::DashboardPanelLoader::dashboardRightBar),
        Mark("windowLoader", &::VantorSDK::Streak::Scripts::Loader::DashboardPanelLoader::windowLoader),
        Mark("button", &::VantorSDK::Streak::Scripts::UI::ClaimButton::button),
        Mark("buttonText", &::VantorSDK::Streak::Scripts::UI::ClaimButton::buttonText),
        Mark("claimableSprite", &::VantorSDK::Streak::Scripts::UI::ClaimButton::claimableSprite),
        Mark("claimedSprite", &::VantorSDK::Streak::Scripts::UI::ClaimButton::claimedSprite),
        Mark("loadingText", &::VantorSDK::Streak::Scripts::UI::ClaimButton::loadingText),
        Mark("notClaimableSprite", &::VantorSDK::Streak::Scripts::UI::ClaimButton::notClaimableSprite),
    };
    // Registration follows the table's order, where the marks of one class stand together. A field
    // that is required everywhere needs just one more row above; this loop picks it up. The table
    // is local and ends with the function. A field needed on one platform belongs below instead,
    // since a row in the table would demand it on the other platform as well.
    for (const auto& mark : required) RequiredAttribute::Register(mark);
    // The class that takes the mark decides the platform; there is no conditional compilation
    // here, so the same calls run in every build. CredentialHandler is split for this reason:
    // FacebookAuth and GoogleAuth are in the general table, whereas AppleAuth is demanded for iOS
    // alone.
    IOSRequiredAttribute::Register(Mark("AppleAuth", &Account::CredentialHandler::AppleAuth));
    // The only mark for LumenyAppleAuth; no field of that class is in the general table, so other
    // platforms ask nothing of it through this function.
    IOSRequiredAttribute::Register(Mark("_loadingScreen", &Account::LumenyAppleAuth::_loadingScreen));
    // The counterpart for Android: UIController's Account, Auth, Background, Dashboard and
    // Verification are required through the general table, but CashOut only here. Moving this row
    // into the table would make a scene without it fail the requirement on iOS too.
    AndroidRequiredAttribute::Register(Mark("CashOut", &UI::UIController::CashOut));
}

} // namespace VantorSDK
