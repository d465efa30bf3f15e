#pragma once
// The scripted mediation SDK of tests: the test says how initialisation, loads and shows end, what the
// device query answers, and reads what was called.
//
// Initialisation: succeeds or fails in the next frame, throws from InitializeSdk, or is held until
// FinishInitialization (each attempt separately, so an earlier one may end after a later began).
// Loads: each takes the next queued result of its format (fill or no fill in the next frame, or never);
// with none queued it waits until FinishLoad. Readiness follows the fills unless the test sets it.
// Shows: each format plays its show script (the steps in order, in the next frame, or held until
// ReleaseShow); by default displayed, rewarded (rewarded format only) and hidden. Banners: loaded and
// refreshed when the test says (RefreshBanner).
//
// Endings, for the full-screen formats at once: not shown (no advert is ever ready), held on screen until
// EndAd (displayed, then watched or left when the test says), watched (displayed, rewarded, hidden) or
// dismissed (displayed, the player leaves, hidden) in the next frame, or a show that throws.
//
// The device query answers a physical device unless set otherwise, or fails with the test's message
// until answered again; it counts the queries. Main thread, but for the device query.
#include "platform/ads/AdNetworkStandIn.h"

#include <deque>
#include <memory>
#include <mutex>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace platform::ads {

class ScriptedAdMediation : public AdNetworkStandIn {
public:
    enum class Ending { NotShown, Held, Watched, Dismissed, Throws };
    enum class Initialization { Succeeds, Fails, Held, Throws };

    struct LoadResult {
        enum class Kind { Fill, NoFill, Never } kind = Kind::Fill;
        AdInfo info;     // of a fill
        ErrorInfo error; // of a no fill
        static LoadResult Filled(std::optional<std::string> network = "ScriptedNetwork");
        static LoadResult NotFilled(int code = kNoFillCode, std::string message = "No Fill");
        static LoadResult NeverAnswered() { return {Kind::Never, {}, {}}; }
    };
    struct ShowScript {
        std::vector<ShowStep> steps;
        bool held = false; // the steps wait for ReleaseShow
    };

    bool IsPhysicalDevice() override;
    bool IsTablet() override { return _tablet.load(); }
    void SetTablet(bool tablet) { _tablet = tablet; }
    void ShowAd(AdFormat format, const std::string& adUnitId, const std::optional<std::string>& placement,
                const std::optional<std::string>& customData) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) override;

    // --- initialisation ---
    void ScriptInitialization(Initialization how) { _initialization = how; }
    int InitializationAttempts() const { return _attempts; }
    // Ends a held attempt (0 is the first); false when it is not held.
    bool FinishInitialization(int attempt, bool success);

    // --- loads and readiness ---
    void QueueLoad(AdFormat format, LoadResult result) { _queued[static_cast<size_t>(format)].push_back(std::move(result)); }
    size_t PendingLoads(AdFormat format) const { return _pending[static_cast<size_t>(format)].size(); }
    // What a load of the format answers when nothing is queued (none: it waits for FinishLoad).
    void SetDefaultLoad(AdFormat format, std::optional<LoadResult> result) { _defaultLoad[static_cast<size_t>(format)] = std::move(result); }
    // Answers the oldest load of the format still waiting; false when none waits.
    bool FinishLoad(AdFormat format, LoadResult result);
    // Readiness as the test says, whatever was loaded (none: as loaded again).
    void SetReady(AdFormat format, std::optional<bool> ready) { _readiness[static_cast<size_t>(format)] = ready; }

    // --- shows ---
    void ScriptShow(AdFormat format, ShowScript script) { _scripts[static_cast<size_t>(format)] = std::move(script); }
    // Plays the steps of the held show now; false when none is held.
    bool ReleaseShow();
    bool IsShowHeld() const { return _held.has_value(); }

    // --- banners: a load callback of the banner, now ---
    bool RefreshBanner(const std::string& adUnitId, LoadResult result);

    // --- data-processing settings that fail ---
    void SetDataProcessingFailure(std::optional<std::string> message) { _dataProcessingFailure = std::move(message); }

    // --- endings of the full-screen formats ---
    void ScriptEnding(Ending ending);
    // Ends the held advert as watched (rewarded, hidden) or left (the player leaves, hidden); false when
    // none is held.
    bool EndAd(bool watched);
    // A show has begun and its advert has not closed (hidden or failed) yet.
    bool IsAdOnScreen() const { return _onScreen; }
    int ShowCalls() const { return _showCalls; }

    void SetPhysicalDevice(bool physical);
    void SetPhysicalDeviceFailure(std::string message);
    int PhysicalDeviceQueries() const;

protected:
    void BeginInitialization() override;
    void BeginLoad(AdFormat format, const std::string& adUnitId) override;
    void BeginShow(AdFormat format, const std::string& adUnitId) override;
    void BeginBanner(const std::string&) override {}
    std::optional<std::string> DataProcessingFailure() const override { return _dataProcessingFailure; }

private:
    void Answer(AdFormat format, const std::string& adUnitId, const LoadResult& result);
    void Play(AdFormat format, const std::string& adUnitId, const std::vector<ShowStep>& steps);

    Initialization _initialization = Initialization::Succeeds;
    int _attempts = 0;
    std::vector<bool> _heldAttempts; // per attempt: still held
    std::array<std::deque<LoadResult>, 3> _queued;
    std::array<std::deque<std::string>, 3> _pending;
    std::array<std::optional<LoadResult>, 3> _defaultLoad;
    std::array<std::optional<bool>, 3> _readiness;
    std::array<std::optional<ShowScript>, 3> _scripts;
    struct HeldShow {
        AdFormat format;
        std::string adUnitId;
        std::vector<ShowStep> steps;
    };
    std::optional<HeldShow> _held;
    std::optional<std::string> _dataProcessingFailure;

    bool _throwOnShow = false;
    bool _onScreen = false;
    int _showCalls = 0;

    mutable std::mutex _deviceMutex; // the device query may come from any thread
    bool _physical = true;
    std::atomic<bool> _tablet{false};
    std::optional<std::string> _failure;
    int _queries = 0;
};

} // namespace platform::ads
