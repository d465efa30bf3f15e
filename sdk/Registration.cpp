/*
 * Connects the SDK to the engine at boot and fills the callbacks through which lower layers reach
 * higher ones. Register ties services to the singletons that create them, makes handler types
 * known and queues startup steps by phase, the hook installation among them. SetReaderHooks then
 * stores functions in static slots, so the layers below can ask about sign-in, consent, adverts or
 * logging without including the managers that know. RegisterTemplates adds the remaining handler
 * types and the UI templates, most of them only when their name is still free.
 */
#include "sdk/Registration.h"
#include "sdk/RequiredMarks.h"

#include "SharedSDK/Registration.h"
#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionTemplate.h"
#include "sdk/Scripts/Attributes/LinkedSingletonAttribute.h"
#include "sdk/Scripts/Constants/GameUnique.h"
#include "sdk/Scripts/Constants/Prefabs.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Dashboard/CheckNetworkHandler.h"
#include "sdk/Scripts/Data/Cache/VantorCache.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Data/Model/UserAvatarList.h"
#include "sdk/Scripts/Data/PrivacyManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/DeepLinking/AppRedirect.h"
#include "sdk/Scripts/DeepLinking/DeepLinkHandlers.h"
#include "sdk/Scripts/DeepLinking/DeepLinkManager.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "sdk/Scripts/FirebaseScripts/BackendHooks.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Framework/CustomPlayerLoop.h"
#include "sdk/Scripts/FirebaseScripts/EmulatorChecker.h"
#include "sdk/Scripts/General/QueuedLogMessages.h"
#include "sdk/Scripts/General/RootSingleton.h"
#include "sdk/Scripts/Helper/AddressableBootstrapper.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/Integrations/Ad/AdUnitConfig.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/Notifications/LocalNotificationManager.h"
#include "sdk/Scripts/Notifications/NotificationEventManager.h"
#include "sdk/Scripts/Notifications/NotificationHandler.h"
#include "sdk/Scripts/TestScenarios/ScenarioKinds.h"
#include "sdk/Scripts/UI/Web/WebViewAdapter.h"
#include "sdk/Scripts/Game/RewardDisplayTemplate.h"
#include "sdk/Scripts/Popups/AlertPanelTemplate.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterActionHandlers.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/ActivateMultiplierWindowTemplate.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindowTemplate.h"
#include "sdk/Streak/Scripts/Handlers/OpenStreakWindowFromNcHandler.h"
#include "sdk/Streak/Scripts/Handlers/OpenStreakWindowFromPushHandler.h"
#include "sdk/Streak/Scripts/Loader/StreakAddressables.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButtonTemplate.h"
#include "sdk/Scripts/PushActions/PushActionHandlers.h"
#include "sdk/Scripts/UI/OverlayTemplates.h"

#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "sdk/Scripts/Account/AccountSettings.h"
#include "sdk/Scripts/Account/AccountViewTemplate.h"
#include "sdk/Scripts/Account/AuthViewTemplate.h"
#include "sdk/Scripts/Account/Profile/UserProfileTemplate.h"
#include "sdk/Scripts/Cashout/CashOutViewTemplate.h"
#include "sdk/Scripts/Referral/DiscordVerificationLinkHandler.h"
#include "sdk/Scripts/Referral/PromoRedemptionTemplate.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterTemplate.h"
#include "sdk/Scripts/Referral/ReferralLinkHandler.h"
#include "sdk/Scripts/Referral/ReferralTemplate.h"
#include "sdk/Scripts/Follow Feature/FollowButtonManager.h"
#include "sdk/Scripts/Follow Feature/FollowTemplate.h"
#include "sdk/Scripts/Referral/Handlers/ReferralShareHandler.h"
#include "sdk/Scripts/Verification/VerificationViewTemplate.h"

#include <algorithm>

namespace VantorSDK {

// The steps added to startup run later, when the engine reaches their phase, so nothing in this
// function may count on their effects, the hooks included.
void Register(engine::Startup& startup) {
    using engine::StartupPhase;
    using namespace Scripts;
    using Attributes::LinkedSingletonAttribute;

    // The services the root container creates when it wakes: AppRedirect, then the frame-loop rewrite.
    LinkedSingletonAttribute::Register<DeepLinking::AppRedirect, General::RootSingleton>(1);
    // The second type is the owner whose waking creates the first, and the number gives the place
    // among the services of that owner: 1 comes before 2.
    LinkedSingletonAttribute::Register<Framework::CustomPlayerLoop, General::RootSingleton>(2);
    // The services the backend connection creates when it wakes, and theirs.
    LinkedSingletonAttribute::Register<Notifications::LocalNotificationManager, FirebaseScripts::FirebaseManager>(10);
    LinkedSingletonAttribute::Register<Logging::ULog::QueuedLogMessages, FirebaseScripts::FirebaseManager>(20);
    LinkedSingletonAttribute::Register<General::EmulatorChecker, FirebaseScripts::FirebaseManager>(30);
    // These last two form a chain below the backend connection: LocalNotificationManager brings up
    // NotificationHandler, which brings up NotificationEventManager. Giving either of them another
    // owner changes when it comes to life.
    LinkedSingletonAttribute::Register<Notifications::NotificationHandler, Notifications::LocalNotificationManager>(40);
    LinkedSingletonAttribute::Register<Notifications::NotificationEventManager, Notifications::NotificationHandler>(50);
    // The test-lab scenario kinds the launcher may create.
    TestScenarios::RegisterScenarioKinds();
    RegisterRequiredMarks();

    // The handler assets the push-notification processor's asset names.
    Notifications::RegisterPushActionHandlerTypes();
    engine::Resources::RegisterType<Streak::Scripts::Handlers::OpenStreakWindowFromPushHandler>();

    // The hooks have to be in place before the AfterSceneLoad steps below, because code run by
    // those steps already calls through them.
    startup.Add(StartupPhase::SubsystemRegistration, "VantorSDK.SetReaderHooks", &SetReaderHooks);
    // Fire and forget: the bootstrap yields a frame before its first step.
    startup.Add(StartupPhase::AfterSceneLoad, "AddressableBootstrapper.Initialize",
                [] { (void)Helper::AddressableBootstrapper::Initialize(); });
    // Settles the first-run answer for this launch and stores a marker, so later launches answer
    // false. It relies on Prefs::HasProgress, which SetReaderHooks assigns.
    startup.Add(StartupPhase::AfterSceneLoad, "Prefs.SetFirstRunValue", &::Constants::Prefs::SetFirstRunValue);
    startup.Add(StartupPhase::AfterSceneLoad, "DeepLinkManager.Initialize", &DeepLinking::DeepLinkManager::Initialize);
    startup.Add(StartupPhase::AfterSceneLoad, "PrivacyManager.Initialize", &Data::PrivacyManager::Initialize);
    startup.Add(StartupPhase::AfterSceneLoad, "UserAvatarList.Initialize", &Data::Model::UserAvatarList::Initialize);
    startup.Add(StartupPhase::AfterSceneLoad, "VantorCache.Initialize", &Data::Cache::VantorCache::Initialize);
    // The shared SDK's own registration is handed over as a function for the startup object to
    // deal with, not called here.
    startup.Register(&SharedSDK::Register);
}

// The lambdas capture nothing and look up their manager when they are called. A hook can therefore
// be installed before its manager exists, and it follows a manager that is created later.
// Capturing an instance here would tie the hook to the moment of installation.
void SetReaderHooks() {
    using Scripts::Data::UserDataManager;
    using Scripts::Data::Model::RecordHooks;
    using Scripts::Integrations::Ad::AdUnitConfig;
    using APP_BUNDLE_ID = ::Constants::GameUnique::APP_BUNDLE_ID;

    RecordHooks::LogError = [](const std::string& line) { Scripts::Logging::ULog::LogError(line); };
    // Must stay after the assignment above: the star reads the function out of the slot, so the
    // dictionary extensions report through the same ULog path as the records.
    Scripts::Extensions::DictionaryExtensions::LogError = *RecordHooks::LogError;
    // Writes to the engine's console directly, where the LogError hook goes through ULog.
    RecordHooks::ConsoleError = [](const std::string& line) { engine::Console::LogError(line); };
    RecordHooks::UtcNow = [] { return engine::WallClock::UtcNow(); };
    // The cast cuts off anything below a whole minute. An offset of five and a half hours comes
    // out as 330.
    RecordHooks::LocalUtcOffset = [] {
        return std::chrono::duration_cast<std::chrono::minutes>(engine::WallClock::LocalOffset());
    };
    // The list is kept in a local because begin and end must come from one and the same container;
    // two separate calls could return two different ones.
    RecordHooks::IsKnownBundleId = [](const std::string& bundleId) {
        const auto ids = APP_BUNDLE_ID::ALL_BUNDLE_IDS();
        return std::find(ids.begin(), ids.end(), bundleId) != ids.end();
    };
    RecordHooks::IsSelfBundleId = [](const std::string& bundleId) { return APP_BUNDLE_ID::IsSelf(bundleId); };
    // ordered_json keeps the keys in the order they were inserted, while the default json type
    // sorts them, so the ad units are read in the order of their source.
    RecordHooks::ReadAdUnits = [](const nlohmann::ordered_json& ids) { return AdUnitConfig::From(ids); };
    RecordHooks::AdUnitsText = [](const AdUnitConfig& ids) { return ids.ToString(); };
    // The order of the tests matters. Instance() is reached only when the manager exists and is
    // not shutting down, so merely asking whether somebody is signed in does not bring the manager
    // up. In the other cases the answer is false.
    RecordHooks::IsUserDataManagerSignedIn = [] {
        return !UserDataManager::IsShuttingDown() && UserDataManager::IsCreated() &&
               UserDataManager::Instance()->IsSignedIn();
    };
    // A separate question from the one above: this asks the backend connection for its own sign-in
    // state, not the user data manager.
    RecordHooks::IsBackendSignedIn = [] { return Scripts::FirebaseScripts::FirebaseManager::IsSignedIn(); };
    // The backend utilities' network wait reads the connectivity watchdog above them.
    Scripts::Helper::CheckNetworkHandler::InstallNetworkHooks();
    // The dashboard's manager reaches the account settings, the follow button and the Discord verification
    // above its folder through these.
    Scripts::Account::AccountSettings::InstallDashboardHooks();
    Scripts::FollowFeature::FollowButtonManager::InstallDashboardHooks();
    Scripts::Referral::DiscordVerificationLinkHandler::InstallDashboardHooks();
    // The user data's focus refresh skips a return from an advert, which the advert mediator above it knows.
    UserDataManager::WasWatchingAd = [] {
        using Scripts::Integrations::Ad::AdMediator;
        // Without a live mediator the answer is false, so before its creation and during shutdown
        // the focus refresh is not skipped.
        return AdMediator::IsCreated() && !AdMediator::IsShuttingDown() && AdMediator::Instance()->WasWatchingAd();
    };
    // The first-run decision sits below the level data it reads.
    ::Constants::Prefs::HasProgress = [] {
        using engine::PlayerPrefs;
        // The kind of game picks the evidence. With levels only the real level counts: level 1
        // with 3 wins is no progress, level 2 with no wins is. Without levels only wins count, and
        // a missing entry reads as 0: open level 5 with no wins is no progress, while a single win
        // is.
        return Scripts::Data::GameConfig::HasLevels()
                   ? Scripts::Helper::DisplayLevelManager::realLevel() >= 2
                   : PlayerPrefs::GetInt(::Constants::Prefs::GAME_NUM_WINS, 0) > 0;
    };
    // The backend connection sits below the consent gate and the user data it reads.
    using Scripts::Data::PrivacyManager;
    using Scripts::FirebaseScripts::BackendHooks;
    // The hook holds the function and not its answer, so consent is asked for at each call instead
    // of being frozen at its boot-time value.
    BackendHooks::IsTrackingAllowed = &PrivacyManager::IsTrackingAllowed;
    BackendHooks::AreTermsAgreed = &PrivacyManager::AreTermsAgreed;
    // Adding with += leaves the callbacks already subscribed in place; a plain assignment would
    // replace them. The action arrives by value, so it can be moved on.
    BackendHooks::WhenTermsAgreed = [](BackendHooks::Action action) {
        PrivacyManager::WhenTermsAgreed += std::move(action);
    };
    BackendHooks::WhenTrackingAllowed = [](BackendHooks::Action action) {
        PrivacyManager::WhenTrackingAllowed += std::move(action);
    };
    // Called for its effect alone: asking for the instance starts the user data manager, and the
    // returned pointer is not needed.
    BackendHooks::StartUserData = [] { UserDataManager::Instance(); };
    BackendHooks::WaitForAdvertisingId = []() -> std::optional<rt::Task<void>> {
        auto* userData = UserDataManager::Instance();
        // A null manager gives nullopt, which tells the backend that there is nothing to wait for.
        // That differs from a task, which it can await until the advertising id is ready.
        if (!userData) return std::nullopt;
        return userData->WaitForAdvertisingIDReady();
    };
    // The id and its tracking flag come from the same manager in one call, so the backend gets
    // them as a pair. With nullopt it can tell a missing manager from one whose id is still empty.
    BackendHooks::CurrentAdvertisingId = []() -> std::optional<BackendHooks::AdvertisingId> {
        auto* userData = UserDataManager::Instance();
        if (!userData) return std::nullopt;
        return BackendHooks::AdvertisingId{userData->GetAdvertiserID(), userData->GetAdvertiserIDTracking()};
    };
    BackendHooks::IsUserSignedIn = [] {
        return UserDataManager::IsCreated() && UserDataManager::Instance()->IsSignedIn();
    };
    // The &* goes through the holder to the event inside and passes its address, so the backend
    // subscribes to the real event and not to a copy of it.
    BackendHooks::UserSignin = [] { return &*UserDataManager::UserSignin; };
    // Logging sits below the backend connection: it reaches it through these.
    using Scripts::FirebaseScripts::FirebaseManager;
    using Scripts::FirebaseScripts::RemoteConfig;
    using Scripts::Logging::ULog;
    // Asking for the instance starts the connection if need be. The result says whether it is
    // ready now, and a null manager counts as not ready.
    ULog::StartBackend = [] {
        auto* manager = FirebaseManager::Instance();
        return manager && manager->isReady;
    };
    // This one only looks. IsCreated is tested first, so a log call that asks for the state does
    // not start the connection, as StartBackend would.
    ULog::BackendReady = [] { return FirebaseManager::IsCreated() && FirebaseManager::Instance()->isReady; };
    // Gives three answers: on, off, or nullopt for not known yet. RemoteConfig is not created just
    // to be asked.
    ULog::RemoteVerboseLogging = []() -> std::optional<bool> {
        if (!RemoteConfig::IsCreated()) return std::nullopt;
        auto* config = RemoteConfig::Instance();
        // Until the server's configuration has been initialised the flag is not read, so its value
        // before that point is never taken for the server's decision.
        if (!config || !config->IsServerRemoteConfigInitialized) return std::nullopt;
        return config->VerboseLoggingEnabled();
    };
}

void RegisterTemplates() {
    using engine::Prefab;
    // The handler classes the deep-link chain's assets name.
    engine::Resources::RegisterType<Scripts::DeepLinking::IgnoreLinksInTestLoopHandler>();
    engine::Resources::RegisterType<Scripts::Referral::DiscordVerificationLinkHandler>();
    engine::Resources::RegisterType<Scripts::Referral::ReferralLinkHandler>();
    engine::Resources::RegisterType<Scripts::DeepLinking::OpenNonSelfLinksHandler>();
    // And those of the message-center chain's.
    Scripts::Dashboard::NotificationCenter::RegisterNotificationCenterHandlerTypes();
    engine::Resources::RegisterType<Streak::Scripts::Handlers::OpenStreakWindowFromNcHandler>();
    // And the referral page's.
    engine::Resources::RegisterType<Scripts::Referral::Handlers::ReferralShareHandler>();
    // From here on, a template already registered under its name is left alone, which also lets
    // this function run again without registering it twice. Each test looks at a single name, so
    // where a call registers several templates, that name stands for the whole group and has to be
    // one the call really registers.
    if (!Prefab::IsRegistered(::Constants::Prefabs::ALERT)) Scripts::Popups::RegisterAlertPanelTemplate();
    if (!Prefab::IsRegistered(Scripts::Account::kAuthViewTemplate)) Scripts::Account::RegisterAuthViewTemplate();
    if (!Prefab::IsRegistered(Scripts::Account::kAccountViewTemplate)) Scripts::Account::RegisterAccountViewTemplate();
    if (!Prefab::IsRegistered(Scripts::Verification::kVerificationViewTemplate))
        Scripts::Verification::RegisterVerificationViewTemplate();
    if (!Prefab::IsRegistered(Scripts::Game::kRewardDisplayTemplate)) Scripts::Game::RegisterRewardDisplayTemplates();
    if (!Prefab::IsRegistered(Scripts::UI::kBlockingOverlayTemplate)) Scripts::UI::RegisterOverlayTemplates();
    if (!Prefab::IsRegistered(Scripts::Cashout::kCashOutViewTemplate)) Scripts::Cashout::RegisterCashOutViewTemplate();
    if (!Prefab::IsRegistered(Scripts::Account::Profile::kUserProfileTemplate))
        Scripts::Account::Profile::RegisterUserProfileTemplates();
    if (!Prefab::IsRegistered(Scripts::Referral::kPromoRedemptionTemplate))
        Scripts::Referral::RegisterPromoRedemptionTemplate();
    if (!Prefab::IsRegistered(Scripts::Popups::kRedeemVantorPointGiftWindowTemplate))
        Scripts::Popups::RegisterRedeemVantorPointGiftWindowTemplate();
    if (!Prefab::IsRegistered(Scripts::Popups::kActivateMultiplierWindowTemplate))
        Scripts::Popups::RegisterActivateMultiplierWindowTemplate();
    if (!Prefab::IsRegistered(Streak::Scripts::UI::kStreakPointClaimButtonTemplate))
        Streak::Scripts::UI::RegisterStreakPointClaimButtonTemplate();
    if (!Prefab::IsRegistered(Scripts::Referral::kReferralPanelTemplate)) Scripts::Referral::RegisterReferralPanelTemplate();
    // No name is tested here, so this runs on every call of the function, unlike its neighbours.
    Scripts::FollowFeature::RegisterFollowTemplates();
    if (!Prefab::IsRegistered(Scripts::Dashboard::NotificationCenter::kNotificationCenterTemplate))
        Scripts::Dashboard::NotificationCenter::RegisterNotificationCenterTemplate();
    if (!Prefab::IsRegistered(Scripts::CrossPromotion::kCrossPromotionTemplate))
        Scripts::CrossPromotion::RegisterCrossPromotionTemplates();
    // The streak's templates are also registered without a test at this level. Only the claim
    // button further up has its own.
    Streak::Scripts::Loader::RegisterStreakTemplates();
}

} // namespace VantorSDK
