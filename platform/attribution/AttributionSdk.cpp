/*
 * Binds the static calls to one InstalledService instantiation, so Install, Current,
 * ResetForTesting and Local all act on the same installed state; the interface, the default and
 * the thread rule are chosen in the alias alone.
 */
#include "platform/attribution/AttributionSdk.h"

#include "platform/InstalledService.h"
#include "platform/attribution/LocalAttribution.h"

namespace platform::attribution {
namespace {
using Installed = InstalledService<IAttribution, LocalAttribution, ServiceThreads::AnyThread>;
} // namespace

void AttributionSdk::Install(std::shared_ptr<IAttribution> sdk) { Installed::Install(std::move(sdk)); }

std::shared_ptr<IAttribution> AttributionSdk::Current() { return Installed::Current(); }

void AttributionSdk::ResetForTesting() { Installed::ResetForTesting(); }

std::shared_ptr<LocalAttribution> AttributionSdk::Local() { return Installed::Platform(); }

} // namespace platform::attribution
