#include "engine/RunStatic.h"

#include "runtime/Exceptions.h"
#include "runtime/Threading.h"

#include <array>
#include <mutex>
#include <vector>

namespace engine::detail {

namespace {

constexpr std::size_t kChunk = 256;
constexpr std::size_t kChunks = 64; // room for 16384 run statics

std::atomic<std::size_t> g_nextIndex{0};

// The storage outside any engine, and the one of the running engine (set by the engine's thread).
std::atomic<RunStorage*> g_current{nullptr};

RunStorage& Outside() {
    static RunStorage* storage = new RunStorage; // kept to the end: statics may be read while others die
    return *storage;
}

// The storage the pool job on this thread reads (its run's, or the one outside any run); null outside jobs.
// The engine hands its storage to rt::BeginRun as the run's context, so a job's context is a RunStorage.
thread_local RunStorage* t_jobStorage = nullptr;

void ObserveJob(bool inJob, void* context) {
    t_jobStorage = !inJob ? nullptr : context ? static_cast<RunStorage*>(context) : &Outside();
}

} // namespace

struct RunStorage::Table {
    struct Value {
        std::atomic<void*> value{nullptr};
    };
    struct Made {
        void* value;
        Deleter destroy;
    };
    std::array<std::atomic<Value*>, kChunks> chunks{};
    std::recursive_mutex mutex; // making one value may read other run statics
    std::vector<Made> made; // in the order of making

    ~Table() {
        // Values made later may refer to earlier ones: the latest goes first.
        for (auto it = made.rbegin(); it != made.rend(); ++it) it->destroy(it->value);
        for (auto& chunk : chunks) delete[] chunk.load();
    }
};

RunStorage::RunStorage() : _table(std::make_unique<Table>()) {}

RunStorage::~RunStorage() = default;

void* RunStorage::Slot(std::size_t index, Maker make, Deleter destroy, const void* declaration) {
    const std::size_t c = index / kChunk;
    if (c >= kChunks) throw rt::InvalidOperationException("Too many run statics.");
    auto& table = *_table;
    Table::Value* chunk = table.chunks[c].load(std::memory_order_acquire);
    if (chunk) {
        if (void* value = chunk[index % kChunk].value.load(std::memory_order_acquire)) return value;
    }
    std::lock_guard lock(table.mutex);
    chunk = table.chunks[c].load(std::memory_order_relaxed);
    if (!chunk) {
        chunk = new Table::Value[kChunk];
        table.chunks[c].store(chunk, std::memory_order_release);
    }
    auto& slot = chunk[index % kChunk].value;
    if (void* value = slot.load(std::memory_order_relaxed)) return value;
    void* value = make(declaration);
    table.made.push_back({value, destroy});
    slot.store(value, std::memory_order_release);
    return value;
}

std::size_t NewRunStaticIndex() {
    // Before any job can read this static, pool jobs tell which storage they read.
    rt::SetJobContextObserver(&ObserveJob);
    return g_nextIndex.fetch_add(1, std::memory_order_relaxed);
}

RunStorage& CurrentRunStorage() {
    // A pool job reads the storage of its own run, which it keeps alive until it is done: one still
    // running when its engine ends never reads a freed table, nor the next engine's.
    if (RunStorage* job = t_jobStorage) return *job;
    RunStorage* current = g_current.load(std::memory_order_acquire);
    return current ? *current : Outside();
}

std::shared_ptr<RunStorage> BeginRunStorage() {
    rt::SetJobContextObserver(&ObserveJob); // before any job of the run starts
    auto storage = std::make_shared<RunStorage>();
    g_current.store(storage.get(), std::memory_order_release);
    return storage;
}

void EndRunStorage(const std::shared_ptr<RunStorage>& storage) {
    RunStorage* expected = storage.get();
    g_current.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

} // namespace engine::detail
