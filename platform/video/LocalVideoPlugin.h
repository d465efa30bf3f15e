#pragma once
// The host's video players: a preparation reads the file's header (a few bytes, on the main thread) and
// reports at the next frame; playback runs on the engine's unscaled clock, so the end of a clip comes
// its length after it started playing (less the time played before a pause). Nothing is decoded.
#include "platform/video/IVideoPlayer.h"

namespace platform::video {

class LocalVideoPlugin final : public IVideoPlugin {
public:
    std::shared_ptr<INativeVideoPlayer> CreatePlayer() override;
};

} // namespace platform::video
