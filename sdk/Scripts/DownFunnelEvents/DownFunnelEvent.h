#pragma once
// A conversion milestone of one player on one device (signed in for the first time, completed N levels,
// cashed out, a combination), reported to the attribution service once per install. Each tracker decides
// when its milestone is reached and then triggers: it stores that it did, hands its event token to the
// DownFunnelEventHandler and raises OnTriggered. A tracker that has triggered is never evaluated again.
//
// The token is the one of the running game (its pair whose game name is GameConfig::GameName), fixed at
// wake; the tracker's durable record is stored under "<short class name>_<token>". Main thread only.
#include "SharedSDK/Scripts/Extensions/ObjectExtensions.h"
#include "engine/Component.h"
#include "platform/backend/FirebaseAuth.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Logging {
class LogPrefixer;
}

namespace VantorSDK::Scripts::DownFunnelEvents {

// A milestone's attribution event token in one game.
struct NameEventTokenPair {
    std::string gameName;
    std::string eventToken;
};

class DownFunnelEvent : public engine::Component {
public:
    DownFunnelEvent();

    // Raised with the tracker after it triggered.
    rt::Event<DownFunnelEvent*> OnTriggered;

    // Editor fields.
    std::string description;
    std::vector<NameEventTokenPair> eventTokens;

    // Fixes the token, the preference key and the logger.
    void Awake() override;
    void OnDestroy() override;

    // Called once by the handler, when the backend connection is ready.
    virtual void OnEventHandlerInitialized() = 0;
    // Overrides store their own triggered flag first, then run this: the event is sent, then announced.
    virtual void Trigger();
    virtual bool HasTriggered() const = 0;

    bool HaveTokenForCurrentGame() const { return !_eventToken.empty(); }
    std::optional<std::string> GetEventTokenForCurrentGame() const;
    const std::string& Description() const { return description; }
    const std::string& EventToken() const { return _eventToken; }
    const std::string& PrefsKey() const { return _prefsKey; }
    Logging::LogPrefixer& Log() const;

protected:
    // The record stored under PrefsKey; false when there is none. A text that cannot be read is logged
    // with source and counts as none.
    template <engine::SerializableRecord R>
    bool LoadRecord(R& record, const char* source) const {
        try {
            return SharedSDK::Scripts::Extensions::ObjectExtensions::LoadStructFromPrefs(record, _prefsKey);
        } catch (...) {
            LogFailure(std::current_exception(), source);
            return false;
        }
    }
    // The start every tracker shares: without a token for the running game, or with a stored record
    // whose flag says it triggered, the tracker switches itself off (false); else the record is loaded
    // (a fresh one when none is stored or it cannot be read) and the answer is true.
    template <engine::SerializableRecord R>
    bool LoadRecordOrDisable(R& record, bool R::*triggered, const char* source) {
        if (!HaveTokenForCurrentGame()) {
            SetEnabled(false);
            return false;
        }
        if (!LoadRecord(record, source)) record = R{};
        if (record.*triggered) {
            SetEnabled(false);
            return false;
        }
        return true;
    }
    // What every tracker's Trigger does: its flag stored as set, then the base's send and announcement.
    template <engine::SerializableRecord R>
    void TriggerRecord(R& record, bool R::*triggered) {
        record.*triggered = true;
        SaveRecord(record);
        DownFunnelEvent::Trigger();
    }
    template <engine::SerializableRecord R>
    void SaveRecord(const R& record) const {
        SharedSDK::Scripts::Extensions::ObjectExtensions::SaveStructToPrefs(record, _prefsKey);
    }
    void LogFailure(const std::exception_ptr& failure, const char* source) const;

    // The authentication client's state changes (FirebaseManager's client); false without a client.
    static bool AddAuthStateListener(const platform::backend::FirebaseAuth::Handler& handler);
    // Skipped once the backend connection is shutting down.
    static void RemoveAuthStateListener(const platform::backend::FirebaseAuth::Handler& handler);

private:
    std::string _eventToken;
    std::string _prefsKey;
    Logging::LogPrefixer* _log = nullptr;
};

} // namespace VantorSDK::Scripts::DownFunnelEvents

RT_TYPE_NAME(VantorSDK::Scripts::DownFunnelEvents::DownFunnelEvent, "VantorSDK.Scripts.DownFunnelEvents.DownFunnelEvent")
