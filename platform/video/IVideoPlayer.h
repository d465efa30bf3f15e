#pragma once
// The native side of the engine's video player, as the system uses it: prepare a local file (its
// picture size and length become known), play, pause, stop (the next play starts from the beginning)
// and loop. Main thread only; the three callbacks arrive on the main thread in the frame loop, never
// inside the call that caused them.
//
// Implementations: LocalVideoPlugin (the host's: sizes and length from the file's header, playback on
// the engine's unscaled clock; the default) and ScriptedVideoPlugin (test controls). VideoPlugin makes
// players of whichever plugin is installed.
#include "platform/video/VideoHeader.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::video {

struct VideoCallbacks {
    std::function<void(const VideoClipInfo&)> prepared;
    std::function<void(const std::string&)> error; // the preparation failed
    std::function<void()> ended;                   // the clip reached its end (each round when looping)
};

class INativeVideoPlayer {
public:
    virtual ~INativeVideoPlayer() = default;
    virtual void Init(VideoCallbacks callbacks) = 0;
    // Starts preparing the file at path; a preparation under way for another file is dropped.
    virtual void Prepare(const std::string& path) = 0;
    // Plays from where it stands; nothing before the preparation has ended.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Stops and goes back to the beginning.
    virtual void Stop() = 0;
    virtual void SetLooping(bool looping) = 0;
};

class IVideoPlugin {
public:
    virtual ~IVideoPlugin() = default;
    virtual std::shared_ptr<INativeVideoPlayer> CreatePlayer() = 0;
};

} // namespace platform::video
