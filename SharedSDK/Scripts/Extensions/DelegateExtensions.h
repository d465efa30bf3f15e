#pragma once
// Diagnostics: the listeners of a delegate list or an event, one line each.
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace SharedSDK::Scripts::Extensions {

class DelegateExtensions {
public:
    DelegateExtensions() = delete;

    // "Name: <method>, Target: <simple type name of the listener's object>" per listener (the target is
    // empty for a static function), lines joined with "\n"; empty for a null or empty list.
    template <class... Args>
    static std::string GetListenerString(const std::vector<rt::Delegate<Args...>>* delegates) {
        if (!delegates) return {};
        std::vector<std::string> lines;
        lines.reserve(delegates->size());
        for (const auto& listener : *delegates) lines.push_back(Line(listener.MethodName(), listener.TargetTypeName()));
        return Join(lines);
    }
    template <class... Args>
    static std::string GetListenerString(const std::vector<rt::Delegate<Args...>>& delegates) {
        return GetListenerString(&delegates);
    }
    // One delegate: its line, or empty when it is null.
    template <class... Args>
    static std::string GetListenerString(const rt::Delegate<Args...>& listener) {
        if (!listener) return {};
        return Line(listener.MethodName(), listener.TargetTypeName());
    }
    // An event's invocation list; a null event gives the empty text.
    template <class... Args>
    static std::string GetListenerString(const rt::Event<Args...>* event) {
        if (!event) return {};
        auto listeners = event->GetInvocationList();
        return GetListenerString(&listeners);
    }
    template <class... Args>
    static std::string GetListenerString(const rt::Event<Args...>& event) {
        return GetListenerString(&event);
    }

private:
    static std::string Line(const std::string& methodName, const std::string& targetTypeName);
    static std::string Join(const std::vector<std::string>& lines);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::DelegateExtensions, "SharedSDK.Scripts.Extensions.DelegateExtensions")
