/*
 * Records each call, then answers at once with the error preset for that step.
 */
#include "platform/review/ScriptedReview.h"

namespace platform::review {

rt::Task<ReviewInfoResult> ScriptedReview::RequestReviewFlow() {
    _calls.push_back("RequestReviewFlow");
    ReviewInfoResult result;
    result.error = infoError;
    // Numbered by all calls so far: request, launch, request gives "scripted-1" and "scripted-3".
    // On an error the token stays empty.
    if (infoError == ReviewErrorCode::NoError) result.info.token = "scripted-" + std::to_string(_calls.size());
    return rt::FromResult(result);
}

rt::Task<ReviewErrorCode> ScriptedReview::LaunchReviewFlow(ReviewInfo info) {
    _calls.push_back("LaunchReviewFlow " + info.token);
    return rt::FromResult(launchError);
}

} // namespace platform::review
