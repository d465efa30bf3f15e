#include "runtime/Task.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace rt;

namespace {

using Trace = std::vector<std::string>;

// Says when it goes: a local of the coroutine's frame.
struct Noted {
    Trace* trace;
    ~Noted() { trace->push_back("local destroyed"); }
};

struct Slot final : LivenessSlot {
    bool alive = true;
    bool IsAlive() const noexcept override { return alive; }
};

// An object with a liveness slot, as an engine object has, and a handle to one, as a Ref is.
class Owner final : public HasLiveness {
public:
    std::shared_ptr<Slot> slot = std::make_shared<Slot>();
    std::shared_ptr<const LivenessSlot> Liveness() const override { return slot; }

    BoundTask<int> Twice(Task<int> input, Trace* trace);
};

struct Handle {
    std::shared_ptr<Slot> slot;
};
std::shared_ptr<const LivenessSlot> LivenessOf(const Handle& handle) { return handle.slot; }

// Owned by its first parameter. It awaits the operand's task plainly (inside a try block, whose catch must not run
// for a gone owner) or through Settle.
BoundTask<int> TwiceFor(Handle owner, std::function<Task<int>()> operand, Trace* trace, bool settle) {
    Noted local{trace};
    trace->push_back("started");
    Task<int> input = operand();
    if (settle) {
        auto settled = co_await Settle(input);
        trace->push_back("resumed");
        co_return settled ? settled.Value() * 2 : -1;
    }
    try {
        int value = co_await input;
        trace->push_back("resumed");
        co_return value * 2;
    } catch (...) {
        trace->push_back("caught");
    }
    co_return -1;
}

// The member shape: owned by the object it is called on.
BoundTask<int> Owner::Twice(Task<int> input, Trace* trace) {
    Noted local{trace};
    int value = co_await input;
    trace->push_back("resumed");
    co_return value * 2;
}

class BoundTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        MainQueue().Clear();
        SetUnhandledFailureHandler([this](std::exception_ptr e, const char*) { unhandled.push_back(ExceptionToString(e)); });
    }
    void TearDown() override { SetUnhandledFailureHandler({}); }

    Trace unhandled; // the main thread's only
};

enum class Gone { Never, BeforeTheStart, WhileTheOperandRuns, WhileAwaiting, BeforeAWorkersCompletionIsDrained };
enum class Ending { Value, Failure };

} // namespace

TEST_F(BoundTaskTest, TheCoroutineGoesNoFurtherOnceItsOwnerIsGoneAndItsTaskEndsCancelled) {
    struct Case {
        const char* name;
        Gone gone;
        Ending ending;
        TaskStatus status;
        int value;           // when it ran to completion
        Trace plain, settle; // what the body did, awaiting plainly and through Settle
    };
    const Trace ran = {"started", "resumed", "local destroyed"};
    const Trace cut = {"started", "local destroyed"};
    const std::vector<Case> cases = {
        {"the owner lives throughout", Gone::Never, Ending::Value, TaskStatus::RanToCompletion, 42, ran, ran},
        {"the owner lives and the awaited task fails", Gone::Never, Ending::Failure, TaskStatus::RanToCompletion, -1,
         {"started", "caught", "local destroyed"}, ran},
        {"gone before the start", Gone::BeforeTheStart, Ending::Value, TaskStatus::Canceled, 0, {}, {}},
        {"gone while the operand runs", Gone::WhileTheOperandRuns, Ending::Value, TaskStatus::Canceled, 0, cut, cut},
        {"gone while awaiting", Gone::WhileAwaiting, Ending::Value, TaskStatus::Canceled, 0, cut, cut},
        {"gone while awaiting a failure", Gone::WhileAwaiting, Ending::Failure, TaskStatus::Canceled, 0, cut, cut},
        {"gone before a worker's completion reaches the main thread", Gone::BeforeAWorkersCompletionIsDrained,
         Ending::Value, TaskStatus::Canceled, 0, cut, cut},
    };
    for (const auto& c : cases) {
        for (bool settle : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (settle ? ", settling" : ", awaiting"));
            MainQueue().Clear();
            Owner owner;
            Trace trace;
            TaskCompletionSource<int> source;
            auto end = [&] {
                if (c.ending == Ending::Value)
                    source.SetResult(21);
                else
                    source.SetException(FormatException("no reply"));
            };
            std::function<Task<int>()> operand = [&] {
                if (c.gone != Gone::WhileTheOperandRuns) return source.Task();
                owner.slot->alive = false; // and what it hands back is ready at once
                return FromResult(21);
            };
            if (c.gone == Gone::BeforeTheStart) owner.slot->alive = false;
            Task<int> task = TwiceFor(Handle{owner.slot}, operand, &trace, settle);
            if (c.gone == Gone::WhileAwaiting) owner.slot->alive = false;
            if (c.gone == Gone::BeforeAWorkersCompletionIsDrained) {
                std::thread(end).join();
                owner.slot->alive = false;
            } else if (c.gone != Gone::WhileTheOperandRuns && c.gone != Gone::BeforeTheStart) {
                end();
            }
            MainQueue().DrainAll();
            EXPECT_EQ(trace, settle ? c.settle : c.plain);
            ASSERT_EQ(task.Status(), c.status);
            if (c.status == TaskStatus::RanToCompletion) {
                EXPECT_EQ(task.Result(), c.value);
            } else {
                EXPECT_EQ(ExceptionMessage(task.State()->Cancellation()), kOwnerGoneMessage);
                EXPECT_THROW(task.GetResult(), TaskCanceledException);
            }
            if (!source.Task().IsCompleted()) source.SetResult(0); // nothing is waiting for it any more
        }
    }
    // A failure that reached a gone owner's await counts as observed there.
    EXPECT_EQ(unhandled, Trace{});
}

TEST_F(BoundTaskTest, ABoundTaskIsATaskForWhoeverAwaitsIt) {
    Owner owner;
    Trace trace;
    TaskCompletionSource<int> source;
    auto awaitBound = [](Task<int> bound) -> Task<std::string> {
        auto settled = co_await Settle(bound);
        co_return settled ? std::to_string(settled.Value()) : ExceptionTypeName(settled.Failure());
    };
    // The member shape: the object it is called on is its owner.
    auto kept = awaitBound(owner.Twice(FromResult(4), &trace));
    auto cut = awaitBound(owner.Twice(source.Task(), &trace));
    owner.slot->alive = false;
    source.SetResult(1);
    EXPECT_EQ(kept.Result(), "8");
    EXPECT_EQ(cut.Result(), "System.Threading.Tasks.TaskCanceledException");
    EXPECT_EQ(trace, (Trace{"resumed", "local destroyed", "local destroyed"}));

    // Its owner's code runs on the main thread, and so does the task.
    std::exception_ptr offMain;
    std::thread([&] {
        try {
            rt::Forget(owner.Twice(FromResult(1), &trace), "BoundTaskTest");
        } catch (...) {
            offMain = std::current_exception();
        }
    }).join();
    EXPECT_EQ(ExceptionMessage(offMain), "An owner-bound task starts on the main thread.");
}
