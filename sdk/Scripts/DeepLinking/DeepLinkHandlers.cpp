/*
 * Decides what happens to links at the two ends of the chain, answering with tasks that are
 * already complete. Both handlers log links without their query values. True means the link is
 * taken, even when it was only ignored or refused.
 */
#include "sdk/Scripts/DeepLinking/DeepLinkHandlers.h"

#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "engine/Application.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

namespace VantorSDK::Scripts::DeepLinking {

using Logging::LogRedaction;

// Outside a test scenario it answers false, leaving the link to the handlers after it.
rt::Task<bool> IgnoreLinksInTestLoopHandler::Handle(DeepLinkInfo link, Args) {
    if (!*TestScenarios::TestLoops::IsTestScenario) return rt::FromResult(false);
    Logging::LogPrefixer::Get<IgnoreLinksInTestLoopHandler>().Log(
        rt::Format("link '{0}' ignored because a test scenario is active", LogRedaction::WithoutQueryValues(link.ToString())));
    return rt::FromResult(true);
}

rt::Task<bool> OpenNonSelfLinksHandler::Handle(DeepLinkInfo link, Args) {
    // This is not a coroutine, so a call from another thread throws straight at the caller instead
    // of failing the returned task.
    SharedSDK::Scripts::General::ThreadDetect::ThrowIfNotMainThread();
    const auto& log = Logging::LogPrefixer::Get<OpenNonSelfLinksHandler>();
    const std::string text = link.ToString();
    const std::string shown = LogRedaction::WithoutQueryValues(text);
    if (link.TargetsSelf()) {
        log.LogWarning("will not open self-targeting link: '" + shown + "'");
        // Taken although nothing opens, as is a refused address below.
        return rt::FromResult(true);
    }
    // A link from outside opens only as a web address: another scheme could start anything on the device.
    if (!SharedSDK::Scripts::Utility::UrlGuard::IsWebAddress(text)) {
        log.LogError("will not open '" + shown + "': only web addresses are opened");
        return rt::FromResult(true);
    }
    log.Log("opening link " + shown);
    // A failure to open is logged and the link still counts as taken.
    try {
        engine::Application::OpenURL(text);
    } catch (...) {
        log.Log(std::current_exception(), "OpenNonSelfLinksHandler");
    }
    return rt::FromResult(true);
}

} // namespace VantorSDK::Scripts::DeepLinking
