#pragma once
// The way to the video plugin: players are made by the installed plugin (the host's own unless a test
// installed another). Main thread only.
#include "platform/video/IVideoPlayer.h"

#include <memory>

namespace platform::video {

class VideoPlugin {
public:
    VideoPlugin() = delete;

    static std::shared_ptr<INativeVideoPlayer> CreatePlayer();

    static void Install(std::shared_ptr<IVideoPlugin> plugin);
    static std::shared_ptr<IVideoPlugin> Current();
    static void ResetForTesting();
};

} // namespace platform::video
