#pragma once
// The way to the platform's review service: the device's own unless a test installed another. Main
// thread only.
#include "platform/review/IReviewService.h"

#include <memory>

namespace platform::review {

class ReviewManager {
public:
    ReviewManager() = delete;

    static std::shared_ptr<IReviewService> Current();
    // Makes service the one later requests go to (null: the device's own again).
    static void Install(std::shared_ptr<IReviewService> service);
    static void ResetForTesting();
};

} // namespace platform::review
