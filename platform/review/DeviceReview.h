#pragma once
// The device's review service on a host: every request is answered at once without an error, and the
// platform's decision to show nothing is its own. Each call is one console line, so a run shows them.
#include "platform/review/IReviewService.h"

namespace platform::review {

class DeviceReview final : public IReviewService {
public:
    rt::Task<ReviewInfoResult> RequestReviewFlow() override;
    rt::Task<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info) override;

private:
    int _issued = 0;
};

} // namespace platform::review
