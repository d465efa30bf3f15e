#pragma once
// State that lives for one engine run. A static member or file static declared as RunStatic<T> holds a
// fresh T in every engine: made on first use from the value it was declared with, destroyed with the
// engine's run. Two engines booted one after the other in one process therefore never see each other's
// state, and nothing needs resetting between them. Outside any engine (tests without one) a storage of
// its own stands in, which lives until the process ends.
//
//   static inline engine::RunStatic<rt::Event<>> OnGameWin;            // OnGameWin += handler; OnGameWin->Raise();
//   static inline engine::RunStatic<double> ReadyWaitLimitMs{120000};  // ReadyWaitLimitMs = 5; double d = ReadyWaitLimitMs;
//
// Reading one is an index into the run's table. Any thread may read one; the value itself is as
// thread-safe as T is. A pool job reads the table of the run it was posted in and keeps that table alive
// until it is done, so one still running when its engine ends reads its own run's values (the last such
// job destroys them). Another thread of its own reads the running engine's and must end with it.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {

// Marks the constructor that prepares each run's value: RunStatic<Event> e{kPrepared, &AddEmptyHandler}.
inline constexpr struct PreparedTag {
} kPrepared{};

namespace detail {

// The table of one run: a slot per RunStatic, made on first use, destroyed with the table in the
// reverse order of making.
class RunStorage {
public:
    RunStorage();
    ~RunStorage();
    RunStorage(const RunStorage&) = delete;
    RunStorage& operator=(const RunStorage&) = delete;

    using Maker = void* (*)(const void* declaration);
    using Deleter = void (*)(void* value);
    // The value of a slot, made by make(declaration) when the slot is still empty.
    void* Slot(std::size_t index, Maker make, Deleter destroy, const void* declaration);

private:
    struct Table;
    std::unique_ptr<Table> _table;
};

// A number for every RunStatic object, in the order they are made.
std::size_t NewRunStaticIndex();
// The storage of the running engine, or the one outside any engine.
RunStorage& CurrentRunStorage();
// The engine makes a storage for its run and gives it back when the run ends (the run's pool jobs hold it
// meanwhile: the engine hands it to rt::BeginRun as the run's context).
std::shared_ptr<RunStorage> BeginRunStorage();
void EndRunStorage(const std::shared_ptr<RunStorage>& storage);

} // namespace detail

template <class T>
class RunStatic {
public:
    // Every run starts with a value-initialised T, or one built from these arguments (kept by value).
    RunStatic() : _index(detail::NewRunStaticIndex()), _make([] { return new T(); }) {}
    // Every run starts with a value-initialised T that prepare fills.
    RunStatic(PreparedTag, void (*prepare)(T&))
        : _index(detail::NewRunStaticIndex()), _make([prepare] {
              auto value = std::make_unique<T>();
              prepare(*value);
              return value.release();
          }) {}
    template <class First, class... Rest>
    explicit RunStatic(First first, Rest... rest)
        : _index(detail::NewRunStaticIndex()), _make([initial = std::make_tuple(std::move(first), std::move(rest)...)] {
              return std::apply([](const auto&... a) { return new T(a...); }, initial);
          }) {}
    RunStatic(const RunStatic&) = delete;
    RunStatic& operator=(const RunStatic&) = delete;

    // The value of the current run.
    T& Value() const {
        return *static_cast<T*>(detail::CurrentRunStorage().Slot(_index, &Make, &Destroy, this));
    }
    T* operator->() const { return &Value(); }
    T& operator*() const { return Value(); }
    // Reads like the value itself: `if (IsTestScenario)`, `double limit = ReadyWaitLimitMs;`.
    operator T&() const { return Value(); }
    // Handles and lists test as they do: `if (_instance)`.
    explicit operator bool() const
        requires(!std::is_same_v<T, bool> && std::is_constructible_v<bool, T&>)
    {
        return static_cast<bool>(Value());
    }

    template <class U>
    RunStatic& operator=(U&& value) {
        Value() = std::forward<U>(value);
        return *this;
    }
    // Events and counters: `OnGameWin += handler;`.
    template <class U>
    decltype(auto) operator+=(U&& value) const {
        return Value() += std::forward<U>(value);
    }
    template <class U>
    decltype(auto) operator-=(U&& value) const {
        return Value() -= std::forward<U>(value);
    }
    // Hooks held as functions: `RecordHooks::LogError(line);`.
    template <class... A>
    decltype(auto) operator()(A&&... args) const {
        return Value()(std::forward<A>(args)...);
    }
    template <class U>
    bool operator==(const U& other) const {
        return Value() == other;
    }

private:
    static void* Make(const void* declaration) { return static_cast<const RunStatic*>(declaration)->_make(); }
    static void Destroy(void* value) { delete static_cast<T*>(value); }

    std::size_t _index;
    std::function<T*()> _make;
};

} // namespace engine
