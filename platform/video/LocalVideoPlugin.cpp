/*
 * Plays video by the clock alone. Prepare reads the header at once but reports it at the next
 * frame; Play then sets a timer for the time left, and Pause and Stop cancel it. Timers and frame
 * callbacks hold the player weakly, so neither keeps it alive.
 */
#include "platform/video/LocalVideoPlugin.h"

#include "runtime/Exceptions.h"
#include "runtime/Threading.h"

#include <optional>

namespace platform::video {

namespace {

class LocalVideoPlayer final : public INativeVideoPlayer, public std::enable_shared_from_this<LocalVideoPlayer> {
public:
    ~LocalVideoPlayer() override { CancelEnd(); }

    void Init(VideoCallbacks callbacks) override { _callbacks = std::move(callbacks); }

    void Prepare(const std::string& path) override {
        Stop();
        _clip.reset();
        // Numbers each preparation: if two are started before the next frame, the first one's
        // report finds a newer number and is dropped.
        const int generation = ++_generation;
        std::optional<VideoClipInfo> clip;
        std::string failure;
        try {
            clip = VideoHeader::Read(path);
        } catch (const rt::Exception& e) {
            failure = e.Message();
        }
        // Reported at the next frame, never inside the call; a later Prepare or the player's end drops it.
        rt::OnNextFrame([weak = weak_from_this(), generation, clip, failure] {
            auto self = weak.lock();
            if (!self || self->_generation != generation) return;
            if (!clip) {
                if (self->_callbacks.error) self->_callbacks.error(failure);
                return;
            }
            self->_clip = clip;
            if (self->_callbacks.prepared) self->_callbacks.prepared(*clip);
        });
    }

    void Play() override {
        // A second Play while playing must not reset the start time, or the time already played
        // would be lost to a later Pause.
        if (!_clip || _playing) return;
        _playing = true;
        _startedAtMs = rt::Timers().NowMs();
        // Only the rest of the clip is timed: 10 s long and paused after 4 s gives 10000 - 4000 =
        // 6000 ms.
        ScheduleEnd(_clip->lengthSeconds * 1000.0 - _playedMs);
    }

    void Pause() override {
        if (!_playing) return;
        _playedMs += rt::Timers().NowMs() - _startedAtMs;
        _playing = false;
        CancelEnd();
    }

    void Stop() override {
        CancelEnd();
        _playing = false;
        _playedMs = 0;
    }

    void SetLooping(bool looping) override { _looping = looping; }

private:
    void ScheduleEnd(double inMs) {
        CancelEnd();
        // A pause can come when the whole length has already passed, so a negative rest becomes 0.
        _endTimer = rt::Timers().Schedule(inMs > 0 ? inMs : 0, [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->Ended();
        });
    }
    void CancelEnd() {
        if (_endTimer) rt::Timers().Cancel(_endTimer);
        _endTimer = 0;
    }
    void Ended() {
        _endTimer = 0;
        _playedMs = 0;
        // Looping is read here, so a change made during playback counts from the end of the
        // current round.
        if (_looping) {
            _startedAtMs = rt::Timers().NowMs();
            ScheduleEnd(_clip->lengthSeconds * 1000.0);
        } else {
            _playing = false;
        }
        // Called after the state is settled, so the handler may call Play or Prepare itself.
        if (_callbacks.ended) _callbacks.ended();
    }

    VideoCallbacks _callbacks;
    std::optional<VideoClipInfo> _clip;
    int _generation = 0;
    bool _playing = false;
    bool _looping = false;
    double _startedAtMs = 0;
    double _playedMs = 0;
    rt::TimerQueue::TimerId _endTimer = 0;
};

} // namespace

// Shared ownership is required: without it weak_from_this is empty and the callbacks would do
// nothing.
std::shared_ptr<INativeVideoPlayer> LocalVideoPlugin::CreatePlayer() { return std::make_shared<LocalVideoPlayer>(); }

} // namespace platform::video
