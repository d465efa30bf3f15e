#pragma once
// Delegates with identity and multicast events.
//
// A Delegate is a callable with an identity: an object and a member function, a free function, or an
// explicit key for a lambda (a lambda without a key is equal only to copies of the same Delegate). It also
// carries a method name and the simple type name of its target, for diagnostics.
//
// Event rules: adding the same handler twice keeps two entries; removing takes out the last entry equal to
// the handler; removing an absent handler does nothing; raising calls a snapshot of the list taken when
// the raise starts (without a lock: every change publishes a new list); raising with no handler does
// nothing. A handler's failure leaves the raise.
//
// A handler bound to an object that has a liveness slot (an engine object: a member function of it, or a
// keyed lambda with it as the target) holds the slot: once the object is destroyed the handler is
// skipped, never called, and the next raise drops it from the list with one debug line.
//
// Subscribe gives a Subscription: the handler stays for as long as that value lives.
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
#include <utility>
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

// A subscription that lasts as long as this value: Event::Subscribe adds the handler, and destroying or
// resetting the subscription removes it again (the one entry it added). Movable, not copyable, so one
// owner says how long it lasts: a coroutine's local, a component's member. Once the event itself is
// gone the subscription has nothing left to remove.
//
//   rt::Subscription onComplete = UserDataManager::OnLevelComplete->Subscribe(handler);
//   auto ended = co_await WaitFrames(...);  // removed on every way out of the scope
//
// Ends on the thread that the event's own changes happen on.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : _life(std::move(other._life)), _remove(std::exchange(other._remove, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _life = std::move(other._life);
            _remove = std::exchange(other._remove, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler now (nothing when it is removed already or the event is gone).
    void Reset() {
        auto remove = std::exchange(_remove, nullptr);
        if (remove && !_life.expired()) remove();
        _life.reset();
    }
    // Whether it still holds a handler on a living event.
    bool Active() const { return _remove && !_life.expired(); }

private:
    template <class...>
    friend class Event;
    Subscription(std::weak_ptr<const void> life, std::function<void()> remove)
        : _life(std::move(life)), _remove(std::move(remove)) {}

    std::weak_ptr<const void> _life;
    std::function<void()> _remove;
};

template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;
    using List = std::vector<Handler>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        delete _list.load(std::memory_order_relaxed);
        for (const List* list : _retired) delete list;
    }

    void Add(Handler handler) {
        if (!handler) return;
        std::lock_guard lock(_mutex);
        const List* current = _list.load(std::memory_order_relaxed);
        auto next = std::make_unique<List>(current ? *current : List{});
        next->push_back(std::move(handler));
        Publish(next.release());
    }

    void Remove(const Handler& handler) {
        std::lock_guard lock(_mutex);
        const List* current = _list.load(std::memory_order_relaxed);
        if (!current) return;
        for (auto i = current->size(); i-- > 0;) {
            if ((*current)[i] == handler) {
                auto next = std::make_unique<List>(*current);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                Publish(next->empty() ? nullptr : next.release());
                return;
            }
        }
    }

    // Adds the handler for as long as the subscription lasts.
    Subscription Subscribe(Handler handler) {
        if (!handler) return {};
        std::weak_ptr<const void> life;
        {
            std::lock_guard lock(_mutex);
            if (!_life) _life = std::make_shared<char>();
            life = _life;
        }
        Add(handler);
        return Subscription(std::move(life), [this, handler] { Remove(handler); });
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
        // An event without handlers answers at once (raised every frame by many objects); a handler
        // added meanwhile is one the raise's snapshot would not have held either.
        if (!_list.load(std::memory_order_acquire)) return;
        bool dead = false;
        {
            Reader reader(*this);
            if (!reader.list) return;
            for (const auto& handler : *reader.list) {
                if (!handler.IsAlive()) {
                    dead = true;
                    continue;
                }
                handler(args...);
            }
        }
        if (dead) Prune();
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    // The handlers in call order.
    List GetInvocationList() const {
        Reader reader(*this);
        return reader.list ? *reader.list : List{};
    }
    size_t Count() const {
        Reader reader(*this);
        return reader.list ? reader.list->size() : 0;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        std::lock_guard lock(_mutex);
        Publish(nullptr);
    }

private:
    // A raise reads the list it found at its start without a lock: every change publishes a new list, and
    // a replaced list is freed only once no reader is counted (the readers that may still hold it are).
    // A reader counts itself before it loads the list, and a change publishes before it looks at the
    // count; both in one total order, so either the change sees the reader or the reader sees the new list.
    struct Reader {
        explicit Reader(const Event& e) : event(e) {
            event._readers.fetch_add(1, std::memory_order_seq_cst);
            list = event._list.load(std::memory_order_seq_cst);
        }
        ~Reader() {
            // The last reader out frees what changes made during the reads replaced.
            if (event._readers.fetch_sub(1, std::memory_order_seq_cst) == 1 &&
                event._retiredWaiting.load(std::memory_order_seq_cst)) {
                std::lock_guard lock(event._mutex);
                event.FreeRetired();
            }
        }
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        const Event& event;
        const List* list = nullptr;
    };

    // With the lock held: next becomes the list of later raises.
    void Publish(const List* next) const {
        const List* old = _list.exchange(next, std::memory_order_seq_cst);
        if (old) {
            _retired.push_back(old);
            _retiredWaiting.store(true, std::memory_order_seq_cst);
        }
        FreeRetired();
    }

    // With the lock held.
    void FreeRetired() const {
        if (_retired.empty() || _readers.load(std::memory_order_seq_cst) != 0) return;
        _retiredWaiting.store(false, std::memory_order_relaxed);
        for (const List* list : _retired) delete list;
        _retired.clear();
    }

    // Drops the handlers whose target is gone, one debug line each.
    void Prune() const {
        std::vector<std::string> lines;
        {
            std::lock_guard lock(_mutex);
            const List* current = _list.load(std::memory_order_relaxed);
            if (!current) return;
            auto next = std::make_unique<List>();
            for (const auto& handler : *current) {
                if (handler.IsAlive()) {
                    next->push_back(handler);
                    continue;
                }
                lines.push_back("Event: removed the handler " +
                                (handler.TargetTypeName().empty() ? std::string() : handler.TargetTypeName() + ".") +
                                handler.MethodName() + " of a destroyed object; it was not called");
            }
            Publish(next->empty() ? nullptr : next.release());
        }
        for (const auto& line : lines) ReportDiagnostic(line);
    }

    // First, so that a raise without handlers reads the event's first bytes only. Mutable: a raise drops
    // the handlers of destroyed targets.
    mutable std::atomic<const List*> _list{nullptr};
    mutable std::atomic<unsigned> _readers{0};
    // Replaced lists wait here (with the lock) until no reader is counted.
    mutable std::atomic<bool> _retiredWaiting{false};
    mutable std::mutex _mutex;
    mutable std::vector<const List*> _retired;
    // Read dead by the subscriptions once the event is gone; made by the first one.
    std::shared_ptr<const void> _life;
};

} // namespace rt
