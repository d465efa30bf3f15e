/*
 * Routes share calls to the currently installed sheet, falling back on LocalShareSheet as the
 * default type. The static methods work through the same InstalledService alias, so an Install
 * takes effect from the next Share on.
 */
#include "platform/share/ShareSheet.h"

#include "platform/InstalledService.h"
#include "platform/share/LocalShareSheet.h"

namespace platform::share {

namespace {
using Installed = InstalledService<IShareSheet, LocalShareSheet, ServiceThreads::MainThread>;
} // namespace

void ShareSheet::Share(const std::string& text, const std::string& title) {
    // Kept alive for the call, which may install another sheet.
    auto sheet = Installed::Current();
    sheet->Share(text, title);
}

void ShareSheet::Install(std::shared_ptr<IShareSheet> sheet) { Installed::Install(std::move(sheet)); }

std::shared_ptr<IShareSheet> ShareSheet::Current() { return Installed::Current(); }

void ShareSheet::ResetForTesting() { Installed::ResetForTesting(); }

} // namespace platform::share
