/*
 * Binds the harness interface to its host implementation through a single InstalledService type,
 * which the four functions share.
 */
#include "platform/testlab/TestLab.h"

#include "platform/InstalledService.h"
#include "platform/testlab/LocalTestLab.h"

namespace platform::testlab {
namespace {
using Installed = InstalledService<ITestLabHarness, LocalTestLab, ServiceThreads::MainThread>;
} // namespace

std::shared_ptr<ITestLabHarness> TestLab::Current() { return Installed::Current(); }
void TestLab::Install(std::shared_ptr<ITestLabHarness> harness) { Installed::Install(std::move(harness)); }
void TestLab::ResetForTesting() { Installed::ResetForTesting(); }
// Typed as LocalTestLab because the launch intent and process control setters are not part of the
// interface.
std::shared_ptr<LocalTestLab> TestLab::Local() { return Installed::Platform(); }

} // namespace platform::testlab
