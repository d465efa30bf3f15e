#pragma once
// The way to the native share sheet: calls go to the installed sheet (the local one unless a test or
// the program installed another). Main thread only.
#include "platform/share/IShareSheet.h"

#include <memory>

namespace platform::share {

class ShareSheet {
public:
    ShareSheet() = delete;

    static void Share(const std::string& text, const std::string& title);

    // Makes sheet the one that later calls reach (null: the local one again).
    static void Install(std::shared_ptr<IShareSheet> sheet);
    static std::shared_ptr<IShareSheet> Current();
    static void ResetForTesting();
};

} // namespace platform::share
