/*
 * Queues the SDK's three start-up steps; in the after-scene phase the main thread is recorded
 * ahead of the poller's creation, so that order of Add calls must be kept.
 */
#include "SharedSDK/Registration.h"

#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "SharedSDK/Scripts/General/ThreadHelper.h"
#include "SharedSDK/Scripts/Timing/TimeEx.h"

namespace SharedSDK {

void Register(engine::Startup& startup) {
    using engine::StartupPhase;
    startup.Add(StartupPhase::BeforeSceneLoad, "TimeEx.Install", &Scripts::Timing::TimeEx::Install);
    startup.Add(StartupPhase::AfterSceneLoad, "ThreadDetect.InitMainThread", &Scripts::General::ThreadDetect::InitMainThread);
    startup.Add(StartupPhase::AfterSceneLoad, "ThreadHelper.Poller", &Scripts::General::ThreadHelper::Poller::CreatePoller);
}

} // namespace SharedSDK
