// Delayed calls by method name (Component::Invoke): one list for the run, in the order they were asked
// for, run in the routines pass of the frame whose scaled time reaches them.
#include "engine/Component.h"
#include "engine/Console.h"
#include "engine/RunStatic.h"
#include "engine/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
struct DelayedCall {
    Ref<Component> owner;
    const Component* target = nullptr; // identity for cancelling, also once the owner is gone
    std::string methodName;
    double due = 0;
    long long order = 0;
    std::function<void()> call;
};
// The pending calls of the run, and the order number of the next one.
struct DelayedCalls {
    std::vector<DelayedCall> pending;
    long long nextOrder = 0;
};
RunStatic<DelayedCalls> g_calls;
} // namespace

void Component::ScheduleInvoke(std::string methodName, float seconds, std::function<void()> call) {
    detail::AssertMainThread("Invoke");
    g_calls->pending.push_back({Ref<Component>(this), this, std::move(methodName),
                       Time::timeAsDouble() + std::max(0.0f, seconds), g_calls->nextOrder++, std::move(call)});
}

void Component::CancelInvoke() {
    std::erase_if(g_calls->pending, [this](const DelayedCall& c) { return c.target == this; });
}

void Component::CancelInvoke(const std::string& methodName) {
    std::erase_if(g_calls->pending, [&](const DelayedCall& c) { return c.target == this && c.methodName == methodName; });
}

bool Component::IsInvoking() const {
    return std::any_of(g_calls->pending.begin(), g_calls->pending.end(), [this](const DelayedCall& c) { return c.target == this && c.owner; });
}

bool Component::IsInvoking(const std::string& methodName) const {
    return std::any_of(g_calls->pending.begin(), g_calls->pending.end(), [&](const DelayedCall& c) {
        return c.target == this && c.owner && c.methodName == methodName;
    });
}

void detail::RunDueDelayedCalls() {
    const double now = Time::timeAsDouble();
    std::erase_if(g_calls->pending, [](const DelayedCall& c) { return !c.owner; });
    std::vector<DelayedCall> due;
    auto& pending = g_calls->pending;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& call : due) {
        if (!call.owner) continue; // destroyed by an earlier call of this pass
        try {
            call.call();
        } catch (...) {
            Console::LogException(std::current_exception(), call.owner.Get(), "Invoke " + call.methodName);
        }
    }
}

} // namespace engine
