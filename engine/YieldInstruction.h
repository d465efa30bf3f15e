#pragma once
// What a routine may wait on besides another routine: engine wait objects (YieldInstruction) and
// custom wait objects (CustomYieldInstruction), which the scheduler asks at the yield and then once per
// frame whether to keep waiting.
#include <functional>

namespace engine {

class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;
};

// Resumes in the first frame (after the yielding one) whose scaled time has reached the yield's time
// plus the seconds.
class WaitForSeconds : public YieldInstruction {
public:
    explicit WaitForSeconds(float seconds) : _seconds(seconds) {}
    float seconds() const { return _seconds; }

private:
    float _seconds;
};

// Resumes at the end of the frame, after every late update.
class WaitForEndOfFrame : public YieldInstruction {};

// Resumes after the next fixed step.
class WaitForFixedUpdate : public YieldInstruction {};

class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    // Asked at the yield and then once per frame; the routine resumes at the first false.
    virtual bool keepWaiting() = 0;
};

// Waits the given seconds of real (unscaled) time, counted from its first poll. Reusable: it rearms
// itself once done.
class WaitForSecondsRealtime : public CustomYieldInstruction {
public:
    explicit WaitForSecondsRealtime(float seconds) : _seconds(seconds) {}
    bool keepWaiting() override;
    float waitTime() const { return _seconds; }

private:
    float _seconds;
    double _until = -1;
};

class WaitUntil : public CustomYieldInstruction {
public:
    explicit WaitUntil(std::function<bool()> predicate) : _predicate(std::move(predicate)) {}
    bool keepWaiting() override { return !_predicate(); }

private:
    std::function<bool()> _predicate;
};

class WaitWhile : public CustomYieldInstruction {
public:
    explicit WaitWhile(std::function<bool()> predicate) : _predicate(std::move(predicate)) {}
    bool keepWaiting() override { return _predicate(); }

private:
    std::function<bool()> _predicate;
};

} // namespace engine
