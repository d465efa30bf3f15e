#pragma once
// The vector-animation player. A VectorImage plays one clip at a time, chosen by clip or by the name of
// one of its clips; it tells the playing clip's name (none before a clip or after Stop) and whether it
// loops, and signals each cycle point of the clip (a looping clip's every pass, a one-shot clip's end,
// after which it holds its last frame). When a cycle point is reached is the installed playback's
// decision: the device's after the clip's length of unscaled engine time, a test's when the test says.
// Main thread only.
//
//   image->Play(idle);                                  // or image->Play("Idle")
//   image->onCycle += rt::Delegate<>([&] { ... });
//   VectorAnimation::Install(std::make_shared<ScriptedPlayback>());   // a test's
#include "engine/Component.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::vectoranim {

// One clip of a vector animation: its name, its length in seconds and whether it loops.
struct VectorClip {
    std::string name;
    float length = 1;
    bool loop = false;
};
using ClipPtr = std::shared_ptr<const VectorClip>;

class VectorImage;

// Decides when a playing clip reaches its cycle point.
class IVectorPlayback {
public:
    virtual ~IVectorPlayback() = default;
    // Asked once a frame for each image whose clip is playing, with the unscaled seconds since the clip
    // started or last reached its cycle point; true when it reaches it now.
    virtual bool CycleReached(const VectorImage& image, double playedSeconds) = 0;
};

// The device's: a cycle point every clip length (a clip of no length reaches it at the next frame).
class DevicePlayback final : public IVectorPlayback {
public:
    bool CycleReached(const VectorImage& image, double playedSeconds) override;
};

// Test control: no cycle point is reached until the test releases one for an image.
class ScriptedPlayback final : public IVectorPlayback {
public:
    bool CycleReached(const VectorImage& image, double playedSeconds) override;
    // The image's clip reaches its cycle point at the next frame.
    void ReachCyclePoint(const VectorImage* image) { ++_released[image]; }

private:
    std::map<const VectorImage*, int> _released;
};

// The installed playback (the device's unless a test installed another).
class VectorAnimation {
public:
    VectorAnimation() = delete;
    static void Install(std::shared_ptr<IVectorPlayback> playback);
    static std::shared_ptr<IVectorPlayback> Current();
    static void ResetForTesting() { Install(nullptr); }
};

class VectorImage : public engine::Component {
public:
    // Editor-set: the clips the image can play by name.
    std::vector<ClipPtr> clips;
    // Raised at each cycle point of the playing clip.
    rt::Event<> onCycle;

    // Starts the clip from its beginning; a null clip logs a warning and changes nothing.
    void Play(ClipPtr clip);
    // The clip of that name among clips; an unknown name logs a warning and returns false.
    bool Play(const std::string& clipName);
    // Playback ends; the image shows no clip.
    void Stop();

    // The playing clip's name; none before any clip and after Stop.
    std::optional<std::string> CurrentStateName() const;
    const ClipPtr& CurrentClip() const { return _clip; }
    bool IsLooping() const { return _clip && _clip->loop; }
    // A clip is shown and has not ended (a one-shot clip ends at its cycle point).
    bool IsPlaying() const { return _clip && _playing; }
    // Cycle points reached since the image was made.
    long long CycleCount() const { return _cycles; }

    void Update() override;

private:
    ClipPtr _clip;
    bool _playing = false;
    double _played = 0;
    long long _cycles = 0;
};

} // namespace platform::vectoranim

RT_TYPE_NAME(platform::vectoranim::VectorImage, "VectorAnimation.VectorImage")
