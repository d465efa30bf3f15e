#pragma once
// Test controls for the review service: the error each step answers with, and the record of calls
// ("RequestReviewFlow", "LaunchReviewFlow <token>"), in order. The answers come at once.
#include "platform/review/IReviewService.h"

#include <string>
#include <vector>

namespace platform::review {

class ScriptedReview final : public IReviewService {
public:
    ReviewErrorCode infoError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;

    rt::Task<ReviewInfoResult> RequestReviewFlow() override;
    rt::Task<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info) override;

    const std::vector<std::string>& Calls() const { return _calls; }

private:
    std::vector<std::string> _calls;
};

} // namespace platform::review
