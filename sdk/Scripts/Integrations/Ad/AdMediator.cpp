#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

#include "SharedSDK/Scripts/Extensions/StringExtensions.h"
#include "platform/ads/AdMediationSdk.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/Integrations/Ad/AdUnitConfig.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Integrations::Ad {

using Logging::ULog;

namespace {
// The banner unit id the reward configuration carries; none without a signed-in configuration.
std::optional<std::string> BannerUnitId() {
    if (!Data::UserDataManager::IsCreated()) return std::nullopt;
    const auto& config = Data::UserDataManager::Instance()->UserRewardConfig;
    if (!config || !config->AdUnits) return std::nullopt;
    return config->AdUnits->Banner;
}
} // namespace

void AdMediator::Start() {
    Dashboard::PlayHandler::OnAdCallbacksTimedOut += rt::Delegate<>::Member<&AdMediator::OnAdCallbacksTimedOut>(this);
    _startUp = StartUp(engine::Ref<AdMediator>(this));
}

void AdMediator::OnDestroy() {
    Singleton<AdMediator>::OnDestroy();
    Dashboard::PlayHandler::OnAdCallbacksTimedOut -= rt::Delegate<>::Member<&AdMediator::OnAdCallbacksTimedOut>(this);
}

rt::BoundTask<void> AdMediator::StartUp(engine::Ref<AdMediator> self) {
    auto* manager = co_await FirebaseScripts::FirebaseUtil::WaitForFirebaseAsync(0);
    (void)manager;
    auto* remoteConfig = co_await FirebaseScripts::FirebaseUtil::WaitForRemoteConfigAsync(0);
    (void)remoteConfig;
    if (!engine::Application::isPlaying()) co_return;
    ULog::Log("AdMediator: finished waiting for FirebaseManager and RemoteConfig");
    self->_ready = true;
    auto* policy = self->ResolveService<IGameConfiguration>();
    if (!policy) {
        ULog::LogWarning("AdMediator: no game configuration registered; adverts follow no policy");
        co_return;
    }
    self->_mediatorConfig = policy;
    self->_mediatorConfigObject = dynamic_cast<engine::Component*>(policy);
    policy->OnAdMediatorCreated(self.Get());
}

bool AdMediator::IsNextPlayFree() {
    auto* policy = GameConfiguration();
    return policy && policy->NextPlayIsFree();
}

bool AdMediator::ShowAd() {
    ++_showAdCalls;
    if (auto* policy = GameConfiguration(); policy && policy->NextPlayIsFree()) {
        ULog::Log("AdMediator: skipping ad: User was allowed a free play");
        policy->DeductFreePlay();
        return false;
    }
    // One advert at a time: the ending of a second would be taken for the first's.
    if (_adOnScreen) return false;
    auto sdk = platform::ads::AdMediationSdk::Current();
    const bool shown = sdk->ShowRewardedAd([self = engine::Ref<AdMediator>(this)](platform::ads::AdEnding ending) {
        if (self) self->OnAdEnded(ending == platform::ads::AdEnding::Watched);
    });
    if (!shown) return false;
    _adOnScreen = true;
    _adFinished = false;
    _wasWatchingAd = true;
    CancelInvoke("ClearWasWatchingAd");
    return true;
}

void AdMediator::OnAdEnded(bool watched) {
    if (!_adOnScreen) return;
    _adOnScreen = false;
    if (watched) _adFinished = true;
    Invoke<&AdMediator::ClearWasWatchingAd>(5.0f);
    if (watched) {
        ULog::Log("AdMediator: Ad was finish! Granting reward!");
        AdWatchComplete->Raise();
    } else {
        ULog::Log("AdMediator: Ad was skipped. Do not grant reward.");
        AdWatchDismissed->Raise();
    }
}

void AdMediator::ShowBanner() {
    auto* policy = GameConfiguration();
    const auto banner = BannerUnitId();
    const bool na = !banner || banner->empty() || SharedSDK::Scripts::Extensions::StringExtensions::IsNA(banner);
    if (!_ready || !policy || na || !policy->IsAdAllowedToShow(AdType::Banner)) {
        ULog::Log("AdMediator: ShowBanner() - banner ad not shown");
        if (_ready && na) ULog::LogEvent("ad_id_is_na", "ad_type", std::string(Ad::ToString(AdType::Banner)));
        return;
    }
    _bannerVisible = true;
    ULog::Log("AdMediator: ShowBanner() - banner ad shown");
}

void AdMediator::DismissBanner() {
    if (!_ready) return;
    _bannerVisible = false;
}

void AdMediator::OnAdCallbacksTimedOut() {
    // The watch timers belong to the advert controllers, which come with the mediation SDK; an advert
    // still on screen is over for the play entry, and its late ending is not announced.
    ++_adCallbacksTimedOut;
    if (_adOnScreen) platform::ads::AdMediationSdk::Current()->AbandonAd();
    _adOnScreen = false;
}

} // namespace VantorSDK::Scripts::Integrations::Ad
