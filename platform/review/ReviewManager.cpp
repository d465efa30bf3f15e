/*
 * Forwards the static calls to one InstalledService instantiation, so installing, resetting and
 * fetching act on the same service, with DeviceReview as the default type.
 */
#include "platform/review/ReviewManager.h"

#include "platform/InstalledService.h"
#include "platform/review/DeviceReview.h"

namespace platform::review {
namespace {
using Installed = InstalledService<IReviewService, DeviceReview, ServiceThreads::MainThread>;
} // namespace

std::shared_ptr<IReviewService> ReviewManager::Current() { return Installed::Current(); }
void ReviewManager::Install(std::shared_ptr<IReviewService> service) { Installed::Install(std::move(service)); }
void ReviewManager::ResetForTesting() { Installed::ResetForTesting(); }

} // namespace platform::review
