#pragma once
// Test support for the conversion milestones: the attribution fixture with the scene's handler and its
// shipped trackers placed, and readers of what the handler stored and reported.
#include "engine/PlayerPrefs.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/DownFunnelEvents/CashoutTracker.h"
#include "sdk/Scripts/DownFunnelEvents/CompositeEventTracker.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelEventHandler.h"
#include "sdk/Scripts/DownFunnelEvents/LevelCompletedTracker.h"
#include "sdk/Scripts/DownFunnelEvents/SignInTracker.h"
#include "sdk/Scripts/Integrations/Adjust/AdjustTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::DownFunnelEvents::testing {

// The shipped development tokens of config/deployment.json.
inline constexpr const char* kSignInToken = "dfsi01";
inline constexpr const char* kLevelsToken = "dflv03";
inline constexpr const char* kCashoutToken = "dfco01";
inline constexpr const char* kCompositeToken = "dfsl03";

class DownFunnelFixture : public Integrations::Adjust::testing::AdjustTestFixture {
protected:
    // Boots with the backend ready, agrees to the terms when asked (the attribution SDK then starts at
    // the handler's wake), places both handlers and runs until the trackers are initialised.
    void Start(bool agreed) {
        manager = BootReady();
        if (agreed) AgreeToTerms();
        PlaceHandler();
        handler = DownFunnelEventHandler::PlaceWithTrackers();
        auto trackers = handler->GetComponentsInChildren<DownFunnelEvent>();
        signIn = dynamic_cast<SignInTracker*>(trackers.at(0));
        levels = dynamic_cast<LevelCompletedTracker*>(trackers.at(1));
        cashout = dynamic_cast<CashoutTracker*>(trackers.at(2));
        composite = dynamic_cast<CompositeEventTracker*>(trackers.at(3));
        fx.Frames(3);
    }

    // The analytics events of the milestones, as "<event> <token>".
    static std::vector<std::string> Reported() {
        std::vector<std::string> events;
        for (const auto& e : platform::backend::FirebaseAnalytics::Events())
            if (e.Name.rfind("down_funnel_event_", 0) == 0 && !e.Parameters.empty())
                events.push_back(e.Name + " " + std::get<std::string>(e.Parameters[0].Value));
        return events;
    }
    // The TrackEvent calls the SDK got.
    std::vector<std::string> Tracked() const {
        std::vector<std::string> tracked;
        for (const auto& call : sdk->Calls())
            if (call.rfind("TrackEvent(", 0) == 0) tracked.push_back(call.substr(11, call.size() - 12));
        return tracked;
    }
    long TrackedCount(const std::string& token) const {
        auto tracked = Tracked();
        return std::count(tracked.begin(), tracked.end(), token);
    }
    static std::string Stored(const char* key) { return engine::PlayerPrefs::GetString(key, ""); }
    static std::string StoredBuffer() { return Stored(Constants::Prefs::DOWN_FUNNEL_EVENT_BUFFER); }
    static std::string StoredSent() { return Stored(Constants::Prefs::DOWN_FUNNEL_EVENT_SENT_STORAGE); }
    // Frames that make up that many seconds of game time.
    void Seconds(double seconds) { fx.Frames(engine::testing::FramesFor(seconds)); }

    FirebaseScripts::FirebaseManager* manager = nullptr;
    DownFunnelEventHandler* handler = nullptr;
    SignInTracker* signIn = nullptr;
    LevelCompletedTracker* levels = nullptr;
    CashoutTracker* cashout = nullptr;
    CompositeEventTracker* composite = nullptr;
};

} // namespace VantorSDK::Scripts::DownFunnelEvents::testing
