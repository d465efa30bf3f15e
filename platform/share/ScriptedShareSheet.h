#pragma once
// The share sheet of the tests: a record of every sheet asked for, in order.
#include "platform/share/IShareSheet.h"

#include <vector>

namespace platform::share {

class ScriptedShareSheet : public IShareSheet {
public:
    struct Shared {
        std::string text;
        std::string title;
        bool operator==(const Shared&) const = default;
    };

    void Share(const std::string& text, const std::string& title) override { _shared.push_back({text, title}); }

    // --- test controls ---
    const std::vector<Shared>& SharedSheets() const { return _shared; }

private:
    std::vector<Shared> _shared;
};

} // namespace platform::share
