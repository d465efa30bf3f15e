/*
 * Drives a native player for a scene component and keeps the flags that say where the clip stands.
 * Awake makes the native player and hands it three callbacks; Prepare and Play go down to it, and
 * its answers come back through Prepared, Failed and Ended, which set the flags before they raise
 * the public events. Before Awake and after OnDestroy there is no native player, so calls then
 * touch only the component's own fields.
 */
#include "platform/video/VideoPlayer.h"

#include "engine/Console.h"
#include "platform/video/VideoPlugin.h"

namespace platform::video {

void VideoPlayer::Awake() {
    _native = VideoPlugin::CreatePlayer();
    // The callbacks hold the component by Ref: a late one after its destruction does nothing.
    engine::Ref<VideoPlayer> self(this);
    VideoCallbacks callbacks;
    callbacks.prepared = [self](const VideoClipInfo& clip) {
        if (self) self.Get()->Prepared(clip);
    };
    callbacks.error = [self](const std::string& message) {
        if (self) self.Get()->Failed(message);
    };
    callbacks.ended = [self] {
        if (self) self.Get()->Ended();
    };
    _native->Init(std::move(callbacks));
    _native->SetLooping(_looping);
}

void VideoPlayer::OnDestroy() {
    if (_native) _native->Stop();
    _native.reset();
}

void VideoPlayer::SetUrl(std::string url) {
    // The same url again keeps the preparation and the playback as they are.
    if (url == _url) return;
    _url = std::move(url);
    if (_native && (_prepared || _preparing)) _native->Stop();
    _prepared = _preparing = _playing = _paused = _playWhenPrepared = false;
    _clip = {};
}

void VideoPlayer::SetLooping(bool looping) {
    _looping = looping;
    if (_native) _native->SetLooping(looping);
}

void VideoPlayer::Prepare() {
    if (!_native || _prepared || _preparing) return;
    if (_url.empty()) {
        Failed("no url to prepare");
        return;
    }
    _preparing = true;
    _native->Prepare(_url);
}

void VideoPlayer::Play() {
    if (!_native) return;
    if (!_prepared) {
        // Set before Prepare, because an empty url reaches Failed inside that call and Failed must
        // find the flag to clear it.
        _playWhenPrepared = true;
        Prepare();
        return;
    }
    _native->Play();
    _playing = true;
    _paused = false;
}

void VideoPlayer::Pause() {
    _playWhenPrepared = false;
    if (!_native || !_playing) return;
    _native->Pause();
    _playing = false;
    _paused = true;
}

void VideoPlayer::Stop() {
    _playWhenPrepared = false;
    if (!_native) return;
    _native->Stop();
    _playing = false;
    _paused = false;
}

void VideoPlayer::Prepared(const VideoClipInfo& clip) {
    _preparing = false;
    _prepared = true;
    _clip = clip;
    // Handlers run before the deferred start, so one that calls Pause or Stop clears
    // _playWhenPrepared and the clip does not begin.
    prepareCompleted.Raise(this);
    if (_playWhenPrepared && _native) {
        _playWhenPrepared = false;
        Play();
    }
}

void VideoPlayer::Failed(const std::string& message) {
    _preparing = false;
    _playWhenPrepared = false;
    engine::Console::LogError("VideoPlayer: cannot prepare '" + _url + "': " + message, this);
    errorReceived.Raise(this, message);
}

void VideoPlayer::Ended() {
    // A looping clip goes on by itself, so it still counts as playing.
    if (!_looping) _playing = false;
    loopPointReached.Raise(this);
}

} // namespace platform::video
