/*
 * Prints each share as one console line and replaces the record of the previous one.
 */
#include "platform/share/LocalShareSheet.h"

#include "engine/Console.h"

namespace platform::share {

void LocalShareSheet::Share(const std::string& text, const std::string& title) {
    engine::Console::Log("share sheet \"" + title + "\": " + text);
    _last = Shared{text, title};
}

} // namespace platform::share
