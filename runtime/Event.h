#pragma once
// Delegates with identity and multicast events.
//
// A Delegate is a callable with an identity: an object and a member function, a free function, or an
// explicit key for a lambda (a lambda without a key is equal only to copies of the same Delegate). It also
// carries a method name and the simple type name of its target, for diagnostics.
//
// Event rules: adding the same handler twice keeps two entries; removing takes out the last entry equal to
// the handler; removing an absent handler does nothing; raising calls a snapshot of the list taken when
// the raise starts; raising with no handler does nothing. A handler's failure leaves the raise.
//
// A handler bound to an object that has a liveness slot (an engine object: a member function of it, or a
// keyed lambda with it as the target) holds the slot: once the object is destroyed the handler is
// skipped, never called, and the next raise drops it from the list with one debug line.
#include "runtime/Liveness.h"
#include "runtime/Threading.h"
#include "runtime/TypeName.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

namespace detail {
// "Method" from the pretty name of MemberName<&Ns::Class::Method>.
template <auto M>
std::string_view MemberName() {
    std::string_view pretty = __PRETTY_FUNCTION__;
    auto start = pretty.find("M = ");
    if (start == std::string_view::npos) return {};
    auto name = pretty.substr(start + 4);
    name = name.substr(0, name.find_first_of(";]"));
    auto paren = name.find('(');
    if (paren != std::string_view::npos) name = name.substr(0, paren);
    auto colons = name.rfind("::");
    if (colons != std::string_view::npos) name = name.substr(colons + 2);
    if (!name.empty() && name.front() == '&') name.remove_prefix(1);
    return name;
}

std::uintptr_t NextDelegateKey();
} // namespace detail

template <class... Args>
class Delegate {
public:
    using Function = std::function<void(Args...)>;

    Delegate() = default;
    // A lambda or function object with its own identity; copies of this Delegate compare equal.
    template <class F>
        requires std::is_invocable_v<F&, Args...> && (!std::is_same_v<std::decay_t<F>, Delegate>)
    Delegate(F f, std::string methodName = "<lambda>")
        : _fn(std::move(f)), _key(detail::NextDelegateKey()), _method(std::move(methodName)) {}

    // A lambda with an explicit key: delegates with the same target and key compare equal.
    template <class Target, class F>
    static Delegate WithKey(const Target* target, std::uintptr_t key, F f, std::string methodName = "<lambda>",
                            std::string targetType = {}) {
        Delegate d;
        d._fn = std::move(f);
        d._target = target;
        if constexpr (std::is_base_of_v<HasLiveness, Target>)
            if (target) d._liveness = target->Liveness();
        d._key = key;
        d._method = std::move(methodName);
        d._targetType = std::move(targetType);
        return d;
    }

    // obj->Method(args...), identified by the object and the member function.
    template <auto Method, class C>
    static Delegate Member(C* object) {
        Delegate d;
        d._fn = [object](Args... args) { (object->*Method)(std::forward<Args>(args)...); };
        d._target = object;
        if constexpr (std::is_base_of_v<HasLiveness, C>)
            if (object) d._liveness = object->Liveness();
        d._key = reinterpret_cast<std::uintptr_t>(&Thunk<Method>);
        d._method = std::string(detail::MemberName<Method>());
        d._targetType = TypeNameOf(*object).Name;
        return d;
    }

    // A free or static function, identified by its address.
    template <auto Function>
    static Delegate Static() {
        Delegate d;
        d._fn = [](Args... args) { Function(std::forward<Args>(args)...); };
        d._key = reinterpret_cast<std::uintptr_t>(&Thunk<Function>);
        d._method = std::string(detail::MemberName<Function>());
        return d;
    }

    void operator()(Args... args) const { _fn(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(_fn); }

    const std::string& MethodName() const { return _method; }
    // Empty for static functions and lambdas without a target.
    const std::string& TargetTypeName() const { return _targetType; }
    const void* Target() const { return _target; }
    // False once a target with a liveness slot has been destroyed; true for every other delegate.
    bool IsAlive() const { return !_liveness || _liveness->IsAlive(); }

    friend bool operator==(const Delegate& a, const Delegate& b) { return a._target == b._target && a._key == b._key; }

private:
    template <auto M>
    static void Thunk() {}

    Function _fn;
    const void* _target = nullptr;
    std::uintptr_t _key = 0;
    std::string _method;
    std::string _targetType;
    std::shared_ptr<const LivenessSlot> _liveness;
};

template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;
    using List = std::vector<Handler>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Add(Handler handler) {
        if (!handler) return;
        std::lock_guard lock(_mutex);
        auto next = std::make_shared<List>(_list ? *_list : List{});
        next->push_back(std::move(handler));
        _list = std::move(next);
        _any.store(true, std::memory_order_release);
    }

    void Remove(const Handler& handler) {
        std::lock_guard lock(_mutex);
        if (!_list) return;
        for (auto i = _list->size(); i-- > 0;) {
            if ((*_list)[i] == handler) {
                auto next = std::make_shared<List>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = next->empty() ? nullptr : std::move(next);
                _any.store(_list != nullptr, std::memory_order_release);
                return;
            }
        }
    }

    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    void Raise(Args... args) const {
        auto snapshot = Snapshot();
        if (!snapshot) return;
        bool dead = false;
        for (const auto& handler : *snapshot) {
            if (!handler.IsAlive()) {
                dead = true;
                continue;
            }
            handler(args...);
        }
        if (dead) Prune();
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    // The handlers in call order.
    List GetInvocationList() const {
        auto snapshot = Snapshot();
        return snapshot ? *snapshot : List{};
    }
    size_t Count() const {
        auto snapshot = Snapshot();
        return snapshot ? snapshot->size() : 0;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        std::lock_guard lock(_mutex);
        _list.reset();
        _any.store(false, std::memory_order_release);
    }

private:
    // Drops the handlers whose target is gone, one debug line each.
    void Prune() const {
        std::vector<std::string> lines;
        {
            std::lock_guard lock(_mutex);
            if (!_list) return;
            auto next = std::make_shared<List>();
            for (const auto& handler : *_list) {
                if (handler.IsAlive()) {
                    next->push_back(handler);
                    continue;
                }
                lines.push_back("Event: removed the handler " +
                                (handler.TargetTypeName().empty() ? std::string() : handler.TargetTypeName() + ".") +
                                handler.MethodName() + " of a destroyed object; it was not called");
            }
            _list = next->empty() ? nullptr : std::move(next);
            _any.store(_list != nullptr, std::memory_order_release);
        }
        for (const auto& line : lines) ReportDiagnostic(line);
    }

    std::shared_ptr<const List> Snapshot() const {
        // An event without handlers answers without the lock (raised every frame by many objects); a
        // handler added meanwhile is one the raise's snapshot would not have held either.
        if (!_any.load(std::memory_order_acquire)) return nullptr;
        std::lock_guard lock(_mutex);
        return _list;
    }

    // First, so that a raise without handlers reads the event's first bytes only.
    mutable std::atomic<bool> _any{false};
    mutable std::mutex _mutex;
    // Mutable: a raise drops the handlers of destroyed targets.
    mutable std::shared_ptr<const List> _list;
};

} // namespace rt
