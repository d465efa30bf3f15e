/*
 * Answers both review steps with tasks that are already complete, logging each call. The launch
 * accepts whatever token it is given.
 */
#include "platform/review/DeviceReview.h"

#include "engine/Console.h"

namespace platform::review {

rt::Task<ReviewInfoResult> DeviceReview::RequestReviewFlow() {
    ReviewInfoResult result;
    // Incremented before use, so the first token is "review-1" and tokens differ within one
    // instance.
    result.info.token = "review-" + std::to_string(++_issued);
    engine::Console::Log("review service: review information requested (" + result.info.token + ")");
    return rt::FromResult(result);
}

rt::Task<ReviewErrorCode> DeviceReview::LaunchReviewFlow(ReviewInfo info) {
    engine::Console::Log("review service: review flow launched with " + info.token +
                         "; the platform decides whether its sheet shows (none on this host)");
    return rt::FromResult(ReviewErrorCode::NoError);
}

} // namespace platform::review
