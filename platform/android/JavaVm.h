#pragma once
// The native part of the app's Android side: attaching worker threads to the Java VM. Here there is no
// VM; attaching succeeds unless a test says otherwise.
namespace platform::android {

// Attaches the calling thread; 0 on success, a negative value on failure (as the VM reports it).
int AttachCurrentThread();

// Test control: the result every later attach reports (0 succeeds, negative fails).
void SetAttachResult(int result);
int AttachCount();
void ResetForTests();

} // namespace platform::android
