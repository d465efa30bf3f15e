#pragma once
// A wait for frame-stepped routines over the media cache's texture download: the routine resumes once
// the download has ended; Result() is the texture (or the download's failure).
//
//   auto wait = std::make_shared<WaitForTextureDownload>(url, true);
//   co_yield wait;
//   image->SetTexture(wait->Result());
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForTask.h"
#include "engine/rendering/Texture2D.h"

#include <optional>
#include <string>

namespace VantorSDK::Scripts::Extensions::YieldInstructions {

class WaitForTextureDownload : public SharedSDK::Scripts::Extensions::YieldInstructions::WaitForTask<engine::Texture2D*> {
public:
    // Starts the download at once (main thread only); a corrupt cached file is downloaded again once.
    WaitForTextureDownload(std::optional<std::string> url, bool markNonReadable);
};

} // namespace VantorSDK::Scripts::Extensions::YieldInstructions
