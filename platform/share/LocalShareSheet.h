#pragma once
// The share sheet of this host: there is no sheet to show, so the title and text are printed on the
// console, one line, and kept as the last one shared (the program reports it).
#include "platform/share/IShareSheet.h"

#include <optional>

namespace platform::share {

class LocalShareSheet : public IShareSheet {
public:
    struct Shared {
        std::string text;
        std::string title;
    };

    void Share(const std::string& text, const std::string& title) override;
    const std::optional<Shared>& Last() const { return _last; }

private:
    std::optional<Shared> _last;
};

} // namespace platform::share
