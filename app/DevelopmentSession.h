#pragma once
// The development run's player: once the backend connection is ready it signs the development player
// in (creating the account on the first run), agrees to the terms as the player would, fetches the
// reward configuration, wins one level through the user data manager and reports the points before
// and after. Then it fetches the first avatar of the catalogue through the media cache and reports its
// size and whether the cache already held it. Then it quits the application.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/Task.h"

#include <functional>
#include <optional>
#include <string>

namespace app {

class DevelopmentSession : public engine::Component {
public:
    struct Outcome {
        std::optional<int> pointsBefore;
        std::optional<int> pointsAfter;
        std::optional<int> pointsAwarded;
        std::optional<int> avatarWidth;
        std::optional<int> avatarHeight;
        std::optional<bool> avatarFromCache;
        std::string error; // empty on success
    };

    // Set by the scene builder.
    std::string email;
    std::string password;
    bool quitWhenDone = true;
    // Whether to fetch the first avatar after the level (the media host serves the catalogue's pictures).
    bool fetchAvatar = true;
    // Frames to wait for a step (sign-in, level result) before giving up.
    int stepFrameLimit = 1200;
    // Called with each line to show the user (stdout in the program).
    std::function<void(const std::string&)> report;

    void Start() override;
    bool Finished() const { return _finished; }
    const Outcome& Result() const { return _outcome; }

private:
    static rt::Task<void> Run(engine::Ref<DevelopmentSession> self);
    void Finish(std::string error);
    void Say(const std::string& line) const;

    rt::Task<void> _run;
    Outcome _outcome;
    bool _finished = false;
};

} // namespace app
