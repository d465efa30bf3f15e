// The video header reader: any bytes either give sizes within the render-texture limit and a finite
// positive length, or a FormatException.
#include "FuzzSupport.h"
#include "engine/rendering/RenderTexture.h"
#include "platform/video/VideoHeader.h"
#include "runtime/Exceptions.h"

#include <cmath>

using platform::video::VideoHeader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    try {
        auto clip = VideoHeader::Parse({data, size});
        fuzz::Require(clip.width >= 0 && clip.width <= engine::RenderTexture::kMaxSize, "width within the limit");
        fuzz::Require(clip.height >= 0 && clip.height <= engine::RenderTexture::kMaxSize, "height within the limit");
        fuzz::Require(std::isfinite(clip.lengthSeconds) && clip.lengthSeconds > 0, "a finite positive length");
    } catch (const rt::FormatException&) {
    }
    return 0;
}
