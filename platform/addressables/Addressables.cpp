/*
 * Resolves keys to prefab templates and content groups, and runs each request as a
 * reference-counted operation. A request records its name, wraps its work in a WorkOperation and
 * passes it to Started, which tracks it, hands it to the engine's pass and returns the handle for
 * its first reference. Releasing the last reference destroys the operation and, for an
 * instantiation, the object it made. The catalogue and test controls last as long as the process,
 * while operations and loaded templates belong to one engine run. Keys are looked up by the work
 * itself, so they must be registered by the time it runs.
 */
#include "platform/addressables/Addressables.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/Prefab.h"
#include "engine/RunStatic.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>

namespace platform::addressables {

namespace fs = std::filesystem;
using Kind = Addressables::OperationKind;

namespace {

// A unit of downloadable content and the keys it holds. The name also becomes the file name of the
// group's presence mark, which is why RegisterGroup restricts its characters.
struct Group {
    std::string name;
    std::int64_t size = 0;
    std::vector<std::string> keys;
};

struct PackageState {
    // The catalogue and the test controls: kept across engine runs.
    std::map<std::string, std::string> templates;
    // Kept in registration order. GroupsOf hands out pointers into this vector, so they must not
    // be held across a RegisterGroup call.
    std::vector<Group> groups;
    // This and the next two are keyed by the kind of operation, so a setting affects every
    // operation of that kind and not a single request.
    std::map<Kind, std::string> failures;
    std::set<Kind> holds;
    std::set<Kind> empties;
    // Counts calls that release a valid handle, whether or not the operation was destroyed by
    // them.
    int releases = 0;
    std::vector<std::string> calls;
};

// A function-local static is built on first use, so code that registers templates during static
// initialisation already finds it constructed.
PackageState& State() {
    static PackageState state;
    return state;
}

// What belongs to one engine run: a new run starts without operations, instances or loaded templates.
struct RunState {
    // Weak pointers, so being tracked does not keep an operation alive; the handles and the
    // engine's step do that.
    std::vector<std::weak_ptr<detail::OperationBase>> live;
    // The instantiation operations, for instance release by object.
    std::vector<std::weak_ptr<detail::OperationBase>> instances;
    // A Ref reads as null once its object is destroyed, which lets LoadTemplate notice a lost
    // holder and make another.
    engine::Ref<engine::GameObject> templateHolder;
    std::set<std::string> presentInMemory; // without a data folder
};

engine::RunStatic<RunState> runState;

RunState& ThisRun() { return *runState; }

// Forgets the operations that are gone or destroyed.
void DropDestroyed(std::vector<std::weak_ptr<detail::OperationBase>>& operations) {
    std::erase_if(operations, [](const auto& weak) {
        auto op = weak.lock();
        return !op || op->IsDestroyed();
    });
}

// Accepts letters, digits, '-', '_' and '.', so "pack-1.2" passes and "a/b" does not. Without
// separators, and with "." and ".." refused, the mark cannot land outside the presence folder. The
// unsigned char parameter matters because isalnum is undefined for negative values.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.';
    });
}

// Where the marks of present groups live; empty without a persistent data folder.
fs::path PresenceFolder() {
    const std::string& data = engine::Application::persistentDataPath();
    return data.empty() ? fs::path() : fs::path(data) / "addressables";
}

bool GroupPresent(const std::string& name) {
    fs::path folder = PresenceFolder();
    if (folder.empty()) return ThisRun().presentInMemory.count(name) != 0;
    // The overload with an error code does not throw: a mark that cannot be examined counts as
    // absent.
    std::error_code ec;
    return fs::is_regular_file(folder / (name + ".present"), ec);
}

// Writes the mark under a temporary name and renames it, so a file called ".present" appears only
// after the writing step. A ".present.temp" left by an interrupted run is not taken for a mark,
// since GroupPresent looks for the final name alone. Without a data folder the mark lives in
// memory and is gone with the engine run.
void MarkPresent(const std::string& name) {
    fs::path folder = PresenceFolder();
    if (folder.empty()) {
        ThisRun().presentInMemory.insert(name);
        return;
    }
    std::error_code ec;
    // An error here is not reported at once; if the folder is missing, the stream below cannot
    // open and the check after the write throws.
    fs::create_directories(folder, ec);
    fs::path mark = folder / (name + ".present");
    fs::path temporary = folder / (name + ".present.temp");
    {
        // The inner block closes the file before the rename, which some systems refuse for an open
        // file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << name << "\n";
        if (!out) throw rt::IOException("could not write the mark of the content group '" + name + "'");
    }
    fs::rename(temporary, mark, ec);
    if (ec) throw rt::IOException("could not write the mark of the content group '" + name + "': " + ec.message());
}

// The groups a key stands for: the group of that name, or every group that holds the key.
std::vector<const Group*> GroupsOf(const std::string& key) {
    // Both rules apply together: if "forest" names one group and is also listed among the keys of
    // another, both are returned. The result is never empty, because an unknown key throws.
    std::vector<const Group*> found;
    for (const auto& group : State().groups)
        if (group.name == key || std::find(group.keys.begin(), group.keys.end(), key) != group.keys.end())
            found.push_back(&group);
    if (found.empty()) throw InvalidKeyException(key);
    return found;
}

const std::string& TemplateOf(const std::string& key) {
    auto& templates = State().templates;
    auto it = templates.find(key);
    if (it == templates.end()) throw InvalidKeyException(key);
    // The catalogue outlives an engine run but prefab registrations do not, so a key can be known
    // while its template is not registered with the present engine. The two cases throw different
    // exceptions.
    if (!engine::Prefab::IsRegistered(it->second))
        throw rt::InvalidOperationException("the template '" + it->second + "' of the key '" + key + "' is not registered");
    return it->second;
}

// A null parent places the object at the top level. The key is needed only for the error message.
engine::GameObject* Build(const std::string& key, const std::string& name, engine::Transform* parent) {
    engine::GameObject* object = engine::Object::Instantiate(engine::Prefab(name), parent);
    if (!object) throw rt::InvalidOperationException("the template '" + name + "' of the key '" + key + "' made no object");
    return object;
}

// The handle that stands for an operation's first reference.
template <class T>
AsyncOperationHandle<T> Started(std::shared_ptr<detail::WorkOperation<T>> operation, bool autoRelease) {
    // Set before the operation starts, because the step that finishes it reads the flag to decide
    // whether to release it.
    operation->autoRelease = autoRelease;
    Addressables::Track(operation);
    detail::Start(operation);
    return AsyncOperationHandle<T>(operation);
}

} // namespace

// --- operations --------------------------------------------------------------------------------------

namespace detail {

// With two references, the first call takes the count to 1 and returns, and the second takes it to
// 0 and destroys the operation. Calls after that are ignored. The destroyed flag is set before
// OnDestroy, so the hook and whatever it calls already see the operation as gone.
void OperationBase::Release() {
    if (_destroyed || _references <= 0) return;
    if (--_references > 0) return;
    bool pending = !_done;
    _destroyed = true;
    OnDestroy();
    // An operation dropped midway still finishes, as failed; otherwise anyone awaiting DoneTask
    // would wait for ever.
    if (pending)
        Finish(AsyncOperationStatus::Failed,
               std::make_exception_ptr(rt::InvalidOperationException("the operation was released before it finished")));
}

// A finished operation answers at once with its stored outcome. Otherwise one completion source is
// created at the first request and shared by all who wait, so operations nobody awaits never make
// one.
rt::Task<> OperationBase::DoneTask() {
    if (_done) return _failure ? rt::FromException<void>(_failure) : rt::CompletedTask();
    if (!_waiters) _waiters.emplace();
    return _waiters->Task();
}

// Returning true tells the engine that this operation needs no further steps. One that was
// destroyed or completed between passes therefore leaves the pass without running its work again.
bool OperationBase::Step() {
    // Finished by a synchronous wait before the pass came to it.
    if (_destroyed || _done) return true;
    // The engine's pass holds the operation; a release inside the step cannot free it under us.
    auto keep = shared_from_this();
    bool finished = Advance();
    // An auto-release operation gives up its first reference as it finishes, so its caller need
    // not release the handle. If that was the last reference, a later Release changes nothing.
    if (finished && autoRelease) Release();
    return finished;
}

// Completes the dependencies and then takes exactly one step, without looping. An operation that
// cannot finish in that step stays pending and the result is false, so callers must check it.
bool OperationBase::WaitForCompletion() {
    if (_destroyed || _done) return _done;
    auto keep = shared_from_this();
    CompleteDependencies();
    Step();
    return _done;
}

void OperationBase::Succeed() { Finish(AsyncOperationStatus::Succeeded, nullptr); }
void OperationBase::Fail(std::exception_ptr failure) { Finish(AsyncOperationStatus::Failed, std::move(failure)); }

// The first outcome wins: an operation that is already done keeps its status and failure, whatever
// is reported later.
void OperationBase::Finish(AsyncOperationStatus status, std::exception_ptr failure) {
    if (_done) return;
    _status = status;
    _failure = std::move(failure);
    _done = true;
    if (_waiters) {
        // The completion source is moved to a local and the member cleared before anyone is woken.
        // A continuation may call back into this operation or drop its last reference, so no
        // member is changed once the waiters run, and they see the final status.
        auto waiters = std::move(*_waiters);
        _waiters.reset();
        if (_failure)
            waiters.TrySetException(_failure);
        else
            waiters.TrySetResult();
    }
}

namespace {
// Adapts an operation to the engine's own kind of asynchronous step. It holds a shared pointer, so
// work in progress survives even if the caller keeps no handle, until the engine drops the step.
class EngineStep final : public engine::AsyncOperation {
public:
    explicit EngineStep(std::shared_ptr<OperationBase> operation) : _operation(std::move(operation)) {}
    bool Advance() override { return _operation->Step(); }

private:
    std::shared_ptr<OperationBase> _operation;
};
} // namespace

// Needs a current engine, as the operation is advanced by that engine's pass.
void Start(const std::shared_ptr<OperationBase>& operation) {
    engine::Engine::Current().StartOperation(std::make_shared<EngineStep>(operation));
}

bool IsHeld(Kind kind) { return State().holds.count(kind) != 0; }
bool SucceedsEmpty(Kind kind) { return State().empties.count(kind) != 0; }

// Null means that no failure was set for this kind. Otherwise each call makes a new exception
// carrying the chosen message.
std::exception_ptr ForcedFailure(Kind kind) {
    auto& failures = State().failures;
    auto it = failures.find(kind);
    return it == failures.end() ? nullptr : std::make_exception_ptr(rt::Exception(it->second));
}

} // namespace detail

// --- the catalogue -----------------------------------------------------------------------------------

void Addressables::RegisterTemplate(std::string key, std::string templateName) {
    if (key.empty()) throw rt::ArgumentException("An addressable key cannot be empty.", "key");
    // Registering a key again replaces its template. Whether the template exists is checked on
    // use, in TemplateOf, so the two can be registered in either order.
    State().templates[std::move(key)] = std::move(templateName);
}

// A group registered under an existing name replaces the old one and moves to the end of the list.
// Its presence mark goes by name, so a group that was already present stays present even if its
// size or keys have changed.
void Addressables::RegisterGroup(std::string name, std::int64_t sizeBytes, std::vector<std::string> keys) {
    if (!IsPlainFileName(name))
        throw rt::ArgumentException("A content group's name must be a plain file name, not '" + name + "'.", "name");
    if (sizeBytes < 0) throw rt::ArgumentOutOfRangeException("sizeBytes");
    auto& groups = State().groups;
    std::erase_if(groups, [&](const Group& g) { return g.name == name; });
    groups.push_back({std::move(name), sizeBytes, std::move(keys)});
}

bool Addressables::IsGroupPresent(const std::string& name) { return GroupPresent(name); }

// Works at once, without an operation or a handle. The key is resolved first, so an unknown one
// throws before a holder is made. Nothing is cached: each call builds another object under the
// holder.
engine::GameObject* Addressables::LoadTemplate(const std::string& key) {
    const std::string& name = TemplateOf(key);
    auto& holder = ThisRun().templateHolder;
    if (!holder) {
        // Loaded templates sit inactive, so nothing in them wakes.
        engine::GameObject* object = engine::GameObject::Create("Addressables (loaded templates)");
        // Has to come before the first template is built under the holder, or that template's
        // components would wake.
        object->SetActive(false);
        // Keeps the holder, and with it the loaded templates, through scene changes.
        engine::Object::DontDestroyOnLoad(object);
        holder = object;
    }
    return Build(key, name, holder->transform());
}

void Addressables::Record(std::string call) { State().calls.push_back(std::move(call)); }

void Addressables::Track(const std::shared_ptr<detail::OperationBase>& operation) {
    auto& live = ThisRun().live;
    // Clearing out finished entries at each addition keeps the list from growing through the whole
    // run.
    DropDestroyed(live);
    live.push_back(operation);
}

// --- operations --------------------------------------------------------------------------------------

AsyncOperationHandle<bool> Addressables::InitializeAsync(bool autoReleaseHandle) {
    Record("InitializeAsync");
    return Started(std::make_shared<detail::WorkOperation<bool>>(Kind::Initialize, "InitializeAsync", [] { return true; }),
                   autoReleaseHandle);
}

AsyncOperationHandle<std::int64_t> Addressables::GetDownloadSizeAsync(const std::string& key) {
    Record("GetDownloadSizeAsync " + key);
    return Started(std::make_shared<detail::WorkOperation<std::int64_t>>(Kind::GetDownloadSize, "GetDownloadSizeAsync " + key,
                                                                         [key] {
                                                                             // Sums the groups that are not present yet. For
                                                                             // groups of 100 and 50 bytes of which the first is
                                                                             // present, the result is 50; with both present it is
                                                                             // 0.
                                                                             std::int64_t size = 0;
                                                                             for (const Group* group : GroupsOf(key))
                                                                                 if (!GroupPresent(group->name))
                                                                                     size += group->size;
                                                                             return size;
                                                                         }),
                   false);
}

AsyncOperationHandle<> Addressables::DownloadDependenciesAsync(const std::string& key, bool autoReleaseHandle) {
    Record("DownloadDependenciesAsync " + key);
    return Started(std::make_shared<detail::WorkOperation<bool>>(Kind::Download, "DownloadDependenciesAsync " + key,
                                                                 [key] {
                                                                     // Nothing is transferred: downloading a group means
                                                                     // writing its presence mark. Groups already present
                                                                     // are skipped. If a mark cannot be written, those
                                                                     // marked before it stay marked.
                                                                     for (const Group* group : GroupsOf(key))
                                                                         if (!GroupPresent(group->name)) MarkPresent(group->name);
                                                                     return true;
                                                                 }),
                   autoReleaseHandle);
}

namespace {
// An instantiation: the object it made is tracked for instance release and destroyed with it.
AsyncOperationHandle<engine::GameObject*> Instantiation(const std::string& key,
                                                        std::function<engine::GameObject*(const std::string&)> make) {
    // A shared slot between the work, which fills it, and the destroy hook, which empties it.
    // Capturing the operation itself in its own callbacks would make a cycle of shared pointers
    // and it would never be freed.
    auto object = std::make_shared<engine::Ref<engine::GameObject>>();
    auto operation = std::make_shared<detail::WorkOperation<engine::GameObject*>>(
        Kind::Instantiate, "InstantiateAsync " + key, [key, make, object] {
            engine::GameObject* made = make(TemplateOf(key));
            *object = made;
            return made;
        });
    // Runs as the last reference goes. The operation is already flagged destroyed by then, so the
    // clean-up removes its own entry too. The slot is null if the work never ran or the object was
    // destroyed by other means, and then there is nothing left to destroy.
    operation->onDestroy = [object] {
        DropDestroyed(ThisRun().instances);
        if (engine::GameObject* made = object->Get()) engine::Object::Destroy(made);
    };
    ThisRun().instances.push_back(operation);
    return Started(operation, false);
}
} // namespace

AsyncOperationHandle<engine::GameObject*> Addressables::InstantiateAsync(const std::string& key, engine::Transform* parent,
                                                                         bool instantiateInWorldSpace) {
    Record("InstantiateAsync " + key);
    engine::Ref<engine::Transform> parentRef(parent);
    // A null Ref alone cannot tell "no parent was asked for" from "the parent has been destroyed
    // since the call". The flag keeps the two apart: the first builds at the top level, the second
    // throws.
    bool hasParent = parent != nullptr;
    return Instantiation(key, [key, parentRef, hasParent, instantiateInWorldSpace](const std::string& name) {
        if (hasParent && !parentRef) throw rt::InvalidOperationException("the parent of the instance was destroyed");
        // For world space the object is built at the top level and then attached with its world
        // pose kept. Built directly under the parent, it would take its template pose relative to
        // that parent instead.
        engine::GameObject* made = Build(key, name, instantiateInWorldSpace ? nullptr : parentRef.Get());
        if (instantiateInWorldSpace && parentRef) made->transform()->SetParent(parentRef.Get(), true);
        return made;
    });
}

AsyncOperationHandle<engine::GameObject*> Addressables::InstantiateAsync(const std::string& key, engine::Vector3 position,
                                                                         engine::Quaternion rotation, engine::Transform* parent) {
    Record("InstantiateAsync " + key);
    engine::Ref<engine::Transform> parentRef(parent);
    bool hasParent = parent != nullptr;
    return Instantiation(key, [key, parentRef, hasParent, position, rotation](const std::string& name) {
        if (hasParent && !parentRef) throw rt::InvalidOperationException("the parent of the instance was destroyed");
        engine::GameObject* made = Build(key, name, parentRef.Get());
        // Applied after the object is under its parent, so the given position and rotation are the
        // final world pose and the parent's own transform does not shift them.
        made->transform()->SetPositionAndRotation(position, rotation);
        return made;
    });
}

// --- releases ----------------------------------------------------------------------------------------

void Addressables::Release(const AsyncOperationHandle<>& handle) {
    // A handle that is not valid is logged and left out of the release count; no exception is
    // thrown.
    if (!handle.IsValid()) {
        engine::Console::LogError("Addressables: cannot release an operation handle that is not valid");
        return;
    }
    ++State().releases;
    handle.Operation()->Release();
}

// Finds the operation whose result is this object and releases one reference to it. The object is
// destroyed only if that was the last one. False means that no living instantiation of this run
// made the object, so it is untouched.
bool Addressables::ReleaseInstance(engine::GameObject* instance) {
    if (!instance) return false;
    for (const auto& entry : ThisRun().instances) {
        auto operation = entry.lock();
        if (!operation || operation->IsDestroyed()) continue;
        // The list holds base pointers, and the result can be read only from the typed operation.
        auto* typed = dynamic_cast<detail::Operation<engine::GameObject*>*>(operation.get());
        if (typed && typed->Result() == instance) {
            // Releasing can remove entries from the very list being walked, so the loop must be
            // left right after it.
            Release(AsyncOperationHandle<>(operation));
            return true;
        }
    }
    return false;
}

// True means that a reference was released, not that the instance is gone: other references keep
// it.
bool Addressables::ReleaseInstance(const AsyncOperationHandle<>& handle) {
    if (!handle.IsValid()) return false;
    Release(handle);
    return true;
}

// --- test controls -----------------------------------------------------------------------------------

void Addressables::SetFailureForTesting(OperationKind kind, std::string message) { State().failures[kind] = std::move(message); }
void Addressables::ClearFailureForTesting(OperationKind kind) { State().failures.erase(kind); }

void Addressables::SetHoldForTesting(OperationKind kind, bool hold) {
    if (hold)
        State().holds.insert(kind);
    else
        State().holds.erase(kind);
}

void Addressables::SetEmptySuccessForTesting(OperationKind kind, bool empty) {
    if (empty)
        State().empties.insert(kind);
    else
        State().empties.erase(kind);
}

int Addressables::ReleaseCountForTesting() { return State().releases; }

// Counts operations that have not been destroyed, including finished ones whose handle was not
// released, so a handle someone forgot shows up here.
int Addressables::LiveOperationCountForTesting() {
    int count = 0;
    for (const auto& weak : ThisRun().live)
        if (auto op = weak.lock(); op && !op->IsDestroyed()) ++count;
    return count;
}

std::vector<std::string> Addressables::CallsForTesting() { return State().calls; }

// Clears the catalogue, the controls and the records, but not what belongs to the engine run:
// operations stay tracked and groups marked in memory stay present. Presence files on disk are
// left as well, so a test that needs absent groups must start with a clean data folder.
void Addressables::ResetForTesting() {
    auto& state = State();
    state.templates.clear();
    state.groups.clear();
    state.failures.clear();
    state.holds.clear();
    state.empties.clear();
    state.releases = 0;
    state.calls.clear();
}

} // namespace platform::addressables
