#pragma once
// The engine's video player: a scene component that plays a local file (its url) into a target render
// texture, through a native player the installed plugin makes when the component wakes.
//
//   player->SetUrl(path);
//   player->prepareCompleted += handler;   // once the file's size and length are known
//   player->Prepare();                     // or Play(), which prepares first
//
// Prepare with an empty url, or a file whose header cannot be read, fails: the error is logged and
// errorReceived raised. Stop goes back to the beginning and keeps the preparation; a new url drops it.
// loopPointReached is raised at every end of the clip (a looping clip goes on from its start). Main
// thread only; the events are raised in the frame loop.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rendering/RenderTexture.h"
#include "platform/video/IVideoPlayer.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <memory>
#include <string>

namespace platform::video {

// How the picture fills the target.
enum class VideoAspectRatio { NoScaling = 0, FitVertically = 1, FitHorizontally = 2, FitInside = 3, FitOutside = 4, Stretch = 5 };

class VideoPlayer : public engine::Component {
public:
    rt::Event<VideoPlayer*> prepareCompleted;
    rt::Event<VideoPlayer*> loopPointReached;
    rt::Event<VideoPlayer*, std::string> errorReceived;

    VideoAspectRatio aspectRatio = VideoAspectRatio::FitVertically;

    const std::string& url() const { return _url; }
    void SetUrl(std::string url);
    bool isLooping() const { return _looping; }
    void SetLooping(bool looping);
    engine::RenderTexture* targetTexture() const { return _target.Get(); }
    void SetTargetTexture(engine::RenderTexture* texture) { _target = texture; }

    bool isPrepared() const { return _prepared; }
    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }
    // The picture's size and the clip's length once prepared (0 before; a size may stay 0).
    int width() const { return _clip.width; }
    int height() const { return _clip.height; }
    double length() const { return _clip.lengthSeconds; }

    void Prepare();
    void Play();
    void Pause();
    void Stop();

    void Awake() override;
    void OnDestroy() override;

private:
    void Prepared(const VideoClipInfo& clip);
    void Failed(const std::string& message);
    void Ended();

    std::shared_ptr<INativeVideoPlayer> _native;
    std::string _url;
    bool _looping = false;
    engine::Ref<engine::RenderTexture> _target;
    VideoClipInfo _clip;
    bool _preparing = false;
    bool _prepared = false;
    bool _playing = false;
    bool _paused = false;
    bool _playWhenPrepared = false;
};

} // namespace platform::video

RT_TYPE_NAME(platform::video::VideoPlayer, "Platform.Video.VideoPlayer")
