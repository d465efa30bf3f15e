#pragma once
// Pointer, touch and key input. Nothing is read from a device: tests and the headless player queue
// input, and the frame loop's input step (PreUpdate.InputUpdate) applies one queued action per frame,
// so that a press and its release fall in different frames as on a device. A tap is a press in one
// frame and the release in the next.
//
// Pointer 0 is the mouse and the first finger; further pointer ids are further fingers. Screen points
// are pixels with the origin at the bottom left. What was pressed or released "this frame" stays so
// until the next input step.
#include "engine/Math.h"
#include "engine/input/KeyCode.h"

#include <vector>

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// What the input step did to one pointer this frame (read by the event system).
struct PointerFrame {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame
    bool held = false;     // is down after this frame's step
};

class Input {
public:
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    // Raises ArgumentOutOfRangeException outside [0, touchCount).
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static bool touchSupported() { return true; }
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    // The device's acceleration in g (gravity included; zero on a host without a sensor) and whether it
    // has a gyroscope (a host has none). Tests and the headless player set both; they hold until set again.
    static Vector3 acceleration();
    static bool gyroSupported();
    static void SetAcceleration(Vector3 acceleration);
    static void SetGyroSupported(bool supported);

    // The pointers touched by this frame's input step, and those held down.
    static std::vector<PointerFrame> PointerFrames();

    // --- driving input ----------------------------------------------------------------------------------
    static void QueuePointerDown(Vector2 screenPoint, int pointerId = 0);
    static void QueuePointerMove(Vector2 screenPoint, int pointerId = 0);
    // Releases the pointer where it is.
    static void QueuePointerUp(int pointerId = 0);
    static void QueueTap(Vector2 screenPoint, int pointerId = 0);
    // A tap at a world point, converted through the main camera when the press is applied (no camera:
    // the press is dropped with a warning).
    static void QueueWorldTap(Vector3 worldPoint);
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);
    // Down in one frame, up in the next.
    static void QueueKeyPress(KeyCode key);
    // Whether queued input is still waiting for frames.
    static bool HasQueuedInput();

    // The frame loop's input step.
    static void Update();
};

} // namespace engine
