#pragma once
// The two link handlers that frame the deep-link chain: the test-run filter first (every link while a
// device test scenario runs is taken and ignored) and the opener of foreign links last (it takes every
// link: a link for another app opens in the platform's browser when it is a web address, a link for
// this app only earns a warning). Their assets are named by the chain's asset data.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Config/SequentialEventHandler.h"
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"

namespace VantorSDK::Scripts::DeepLinking {

class IgnoreLinksInTestLoopHandler : public Config::SequentialEventHandler<DeepLinkInfo> {
public:
    rt::Task<bool> Handle(DeepLinkInfo link, Args args) override;
};

class OpenNonSelfLinksHandler : public Config::SequentialEventHandler<DeepLinkInfo> {
public:
    // Main thread only; answers true in every case.
    rt::Task<bool> Handle(DeepLinkInfo link, Args args) override;
};

} // namespace VantorSDK::Scripts::DeepLinking

RT_TYPE_NAME(VantorSDK::Scripts::DeepLinking::IgnoreLinksInTestLoopHandler,
             "VantorSDK.Scripts.DeepLinking.IgnoreLinksInTestLoopHandler")
RT_TYPE_NAME(VantorSDK::Scripts::DeepLinking::OpenNonSelfLinksHandler, "VantorSDK.Scripts.DeepLinking.OpenNonSelfLinksHandler")
