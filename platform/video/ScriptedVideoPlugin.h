#pragma once
// Test controls for the video player: every preparation waits until the test completes it (with the
// sizes and length it names) or fails it; the end of a clip comes when the test says; and the record of
// calls of every player, in order ("Prepare kite-run.mp4", "Play kite-run.mp4", "Pause …", "Stop …",
// "SetLooping true kite-run.mp4"; the file is the last part of the path the player prepared, left out
// before the first preparation). Callbacks
// run inside the control that causes them, on the main thread.
#include "platform/video/IVideoPlayer.h"

#include <string>
#include <vector>

namespace platform::video {

class ScriptedVideoPlugin final : public IVideoPlugin {
public:
    class Player;

    std::shared_ptr<INativeVideoPlayer> CreatePlayer() override;

    // The players made so far that still exist, in creation order.
    std::vector<std::shared_ptr<Player>> Players() const;
    // The live player that prepared a file whose path ends with fileName; null when none did.
    std::shared_ptr<Player> PlayerOf(const std::string& fileName) const;
    // Completes every preparation still waiting.
    void CompleteAll(VideoClipInfo clip = {480, 480, 10});

    const std::vector<std::string>& Calls() const { return _calls->calls; }
    void ClearCalls() { _calls->calls.clear(); }

    class Player final : public INativeVideoPlayer {
    public:
        void Init(VideoCallbacks callbacks) override { _callbacks = std::move(callbacks); }
        void Prepare(const std::string& path) override;
        void Play() override;
        void Pause() override;
        void Stop() override;
        void SetLooping(bool looping) override;

        // --- test controls ---
        bool preparing() const { return _preparing; }
        bool playing() const { return _playing; }
        bool looping() const { return _looping; }
        const std::string& path() const { return _path; }
        void CompletePreparation(VideoClipInfo clip);
        void FailPreparation(const std::string& message);
        // The clip ends: a looping one goes on from its start, another stops.
        void ReachEnd();

    private:
        friend class ScriptedVideoPlugin;
        struct Record {
            std::vector<std::string> calls;
        };
        void Note(const std::string& verb);
        std::shared_ptr<Record> _record;
        VideoCallbacks _callbacks;
        std::string _path;
        bool _preparing = false;
        bool _prepared = false;
        bool _playing = false;
        bool _looping = false;
    };

private:
    std::shared_ptr<Player::Record> _calls = std::make_shared<Player::Record>();
    std::vector<std::weak_ptr<Player>> _players;
};

} // namespace platform::video
