#pragma once
// The scripted mediation SDK of tests: the test says how adverts end and what the device query answers.
//
// Endings: not shown (ShowRewardedAd answers false; the default), held on screen until EndAd (no answer
// ever unless the test ends it), watched or dismissed (the ending comes on the main thread in the next
// frame), or ShowRewardedAd throws. The device query answers a physical device unless set otherwise, or
// fails with the test's message until answered again; it counts the queries.
#include "platform/ads/IAdMediation.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform::ads {

class ScriptedAdMediation : public IAdMediation {
public:
    enum class Ending { NotShown, Held, Watched, Dismissed, Throws };

    bool IsPhysicalDevice() override;
    bool ShowRewardedAd(EndedCallback ended) override;
    void AbandonAd() override;

    // --- test controls ---
    void ScriptEnding(Ending ending) { _ending = ending; }
    // Ends the advert on screen as watched or dismissed; false when none is on screen.
    bool EndAd(bool watched);
    bool IsAdOnScreen() const { return static_cast<bool>(_onScreen); }
    int ShowCalls() const { return _showCalls; }

    void SetPhysicalDevice(bool physical);
    void SetPhysicalDeviceFailure(std::string message);
    int PhysicalDeviceQueries() const;

private:
    Ending _ending = Ending::NotShown;
    EndedCallback _onScreen; // the advert on screen: its ending's receiver
    int _showCalls = 0;
    std::shared_ptr<int> _life = std::make_shared<int>(0); // read by an ending still due when this goes

    mutable std::mutex _deviceMutex; // the device query may come from any thread
    bool _physical = true;
    std::optional<std::string> _failure;
    int _queries = 0;
};

} // namespace platform::ads
