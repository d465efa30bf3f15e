#pragma once
// The native part of the app's Android side, as the system uses it: attaching worker threads to the Java
// VM. Any thread may call.
//
// Implementations: HostJavaVm (no VM on this host: attaching succeeds; the default) and ScriptedJavaVm
// (test controls). JavaVm reaches whichever is installed.
namespace platform::android {

class IJavaVm {
public:
    virtual ~IJavaVm() = default;
    // Attaches the calling thread; 0 on success, a negative value on failure (as the VM reports it).
    virtual int AttachCurrentThread() = 0;
};

} // namespace platform::android
