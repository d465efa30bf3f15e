#pragma once
// Asset-based publish/subscribe channels with integer listener priorities.
//
// Listeners are kept sorted highest priority first and the raise walks from the end, so the lowest
// priority is called first and the highest last. A listener's failure ends the raise. Listeners that
// subscribe or unsubscribe during a raise change the list that the rest of the walk reads; positions past
// the end of a list that shrank are skipped.
#include "engine/Console.h"
#include "engine/ScriptableObject.h"
#include "runtime/Event.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace SharedSDK::Scripts::Framework {

namespace detail {
// The listener list the channels share: pairs of action and priority, sorted highest priority first.
template <class... Args>
class ListenerList {
public:
    using Action = rt::Delegate<Args...>;
    using Pair = std::pair<Action, int>;

    struct PriorityComparer {
        bool operator()(const Pair& a, const Pair& b) const { return b.second < a.second; }
    };

    void Subscribe(Action action, int priority) {
        Listeners.emplace_back(std::move(action), priority);
        std::sort(Listeners.begin(), Listeners.end(), PriorityComparer{});
    }

    void Unsubscribe(const Action& action) {
        for (size_t i = 0; i < Listeners.size(); ++i) {
            if (Listeners[i].first == action) {
                Listeners[i] = Listeners.back();
                Listeners.pop_back();
                std::sort(Listeners.begin(), Listeners.end(), PriorityComparer{});
                return;
            }
        }
    }

    void Raise(Args... args) {
        for (size_t i = Listeners.size(); i-- > 0;) {
            if (i >= Listeners.size()) continue; // the list shrank during the raise
            Action action = Listeners[i].first;  // a copy: the listener may unsubscribe itself
            action(args...);
        }
    }

    std::vector<Pair> Listeners;
};
} // namespace detail

template <class T1>
class T1EventChannel : public engine::ScriptableObject {
public:
    using Action = rt::Delegate<T1>;

    // Editor field: report a raise that nobody hears.
    bool errorOnNoListeners = false;

    void Subscribe(Action action, int priority) { _listeners.Subscribe(std::move(action), priority); }
    void Unsubscribe(const Action& action) { _listeners.Unsubscribe(action); }
    // The event form: adding subscribes with priority 0, removing unsubscribes.
    void AddOnEventRaised(Action action) { Subscribe(std::move(action), 0); }
    void RemoveOnEventRaised(const Action& action) { Unsubscribe(action); }
    int ListenerCount() const { return static_cast<int>(_listeners.Listeners.size()); }
    const std::vector<std::pair<Action, int>>& Listeners() const { return _listeners.Listeners; }

    void OnEnable() override {}
    virtual void OnDisable() {}
    virtual void Raise(T1 arg) {
        if (errorOnNoListeners && _listeners.Listeners.empty())
            engine::Console::LogError(name() + " has no listeners", this);
        _listeners.Raise(arg);
    }
    // Raises through the overridable Raise, so that a subclass's replacement applies.
    void Publish(T1 arg) { Raise(std::move(arg)); }

    void Deserialize(const nlohmann::json& data) override {
        if (auto it = data.find("errorOnNoListeners"); it != data.end() && it->is_boolean())
            errorOnNoListeners = it->template get<bool>();
    }

private:
    detail::ListenerList<T1> _listeners;
};

// A channel that remembers its last value and replays it to a new cached subscriber.
template <class T1>
class T1EventChannelCached : public T1EventChannel<T1> {
public:
    using Action = typename T1EventChannel<T1>::Action;

    void Raise(T1 arg) override {
        T1EventChannel<T1>::Raise(arg);
        _lastEvent = std::move(arg);
        _hasLastEvent = true;
    }

    void SubscribeCached(Action action, int priority) {
        if (!action) throw rt::ArgumentNullException("action");
        this->Subscribe(action, priority);
        if (_hasLastEvent) action(_lastEvent);
    }

private:
    T1 _lastEvent{};
    bool _hasLastEvent = false;
};

template <class T1, class T2>
class T1T2EventChannel : public engine::ScriptableObject {
public:
    using Action = rt::Delegate<T1, T2>;

    bool errorOnNoListeners = false;

    void Subscribe(Action action, int priority) { _listeners.Subscribe(std::move(action), priority); }
    void Unsubscribe(const Action& action) { _listeners.Unsubscribe(action); }
    void AddOnEventRaised(Action action) { Subscribe(std::move(action), 0); }
    void RemoveOnEventRaised(const Action& action) { Unsubscribe(action); }
    int ListenerCount() const { return static_cast<int>(_listeners.Listeners.size()); }

    void OnEnable() override {}
    virtual void OnDisable() {}
    void Raise(T1 a, T2 b) {
        if (errorOnNoListeners && _listeners.Listeners.empty())
            engine::Console::LogError(name() + " has no listeners", this);
        _listeners.Raise(a, b);
    }
    void Publish(T1 a, T2 b) { Raise(std::move(a), std::move(b)); }

private:
    detail::ListenerList<T1, T2> _listeners;
};

// An empty reply for requests that have no reply content.
struct VoidReply {
    friend bool operator==(VoidReply, VoidReply) { return true; }
};

template <class TRequest, class TReply>
class IRequestResponder {
public:
    virtual ~IRequestResponder() = default;
    virtual rt::Task<TReply> RequestAsync(TRequest requestData) = 0;
    virtual TReply Request(TRequest requestData) = 0;
};

template <class TRequest, class TReply>
class RequestReplyChannel : public engine::ScriptableObject {
public:
    using Responder = IRequestResponder<TRequest, TReply>;

    void BindResponder(Responder* responder) {
        if (_responder) throw rt::InvalidOperationException("Responder already bound");
        if (!responder) throw rt::ArgumentNullException("responder");
        _responder = responder;
    }
    void UnbindResponder(Responder* responder) {
        if (!responder) throw rt::ArgumentNullException("responder");
        if (!_responder) throw rt::InvalidOperationException("Responder not bound");
        if (_responder != responder) throw rt::InvalidOperationException("Responder mismatch");
        _responder = nullptr;
    }
    rt::Task<TReply> RequestAsync(TRequest request) {
        if (!_responder) throw rt::InvalidOperationException("Responder not bound");
        return _responder->RequestAsync(std::move(request));
    }
    TReply Request(TRequest request) {
        if (!_responder) throw rt::InvalidOperationException("Responder not bound");
        return _responder->Request(std::move(request));
    }

private:
    Responder* _responder = nullptr;
};

} // namespace SharedSDK::Scripts::Framework
