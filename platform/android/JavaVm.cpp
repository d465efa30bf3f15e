/*
 * Forwards to one InstalledService usable from any thread; each attach asks for the current VM
 * anew, so a newly installed one serves the next attach.
 */
#include "platform/android/JavaVm.h"

#include "platform/InstalledService.h"
#include "platform/android/HostJavaVm.h"

namespace platform::android {
namespace {
using Installed = InstalledService<IJavaVm, HostJavaVm, ServiceThreads::AnyThread>;
} // namespace

int JavaVm::AttachCurrentThread() { return Current()->AttachCurrentThread(); }

void JavaVm::Install(std::shared_ptr<IJavaVm> vm) { Installed::Install(std::move(vm)); }

std::shared_ptr<IJavaVm> JavaVm::Current() { return Installed::Current(); }

void JavaVm::ResetForTesting() { Installed::ResetForTesting(); }

} // namespace platform::android
