#pragma once
// The platform's native share sheet, as the system uses it: a text offered to the player's apps under a
// title. A plain call: the sheet answers nothing (whether or where the player shared is not told). Main
// thread only, like the platform's sheet.
//
// Implementations: LocalShareSheet (prints the sheet's title and text on the console; the default) and
// ScriptedShareSheet (test controls). ShareSheet reaches whichever is installed.
#include <string>

namespace platform::share {

class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    virtual void Share(const std::string& text, const std::string& title) = 0;
};

} // namespace platform::share
