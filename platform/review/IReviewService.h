#pragma once
// The platform's in-app review service: first the review information, then the launch of the review
// flow with it. Each step ends done or with a named error; whether the platform really shows its review
// sheet is never told.
#include "runtime/Enum.h"
#include "runtime/Task.h"

#include <cstdint>
#include <string>

namespace platform::review {

enum class ReviewErrorCode : std::int32_t {
    NoError = 0,
    ServiceUnavailable = 1, // no store service on the device
    StoreAccountMissing = 2,
    InvalidRequest = 3,     // information that is not the service's, or already used
    InternalError = 4,
};

// What the launch needs; made by the service.
struct ReviewInfo {
    std::string token;
};

struct ReviewInfoResult {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    ReviewInfo info;
};

class IReviewService {
public:
    virtual ~IReviewService() = default;
    // Main thread; the tasks complete on the main thread.
    virtual rt::Task<ReviewInfoResult> RequestReviewFlow() = 0;
    virtual rt::Task<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info) = 0;
};

} // namespace platform::review

RT_ENUM_NAMES(platform::review::ReviewErrorCode, {platform::review::ReviewErrorCode::NoError, "NoError"},
              {platform::review::ReviewErrorCode::ServiceUnavailable, "ServiceUnavailable"},
              {platform::review::ReviewErrorCode::StoreAccountMissing, "StoreAccountMissing"},
              {platform::review::ReviewErrorCode::InvalidRequest, "InvalidRequest"},
              {platform::review::ReviewErrorCode::InternalError, "InternalError"})
