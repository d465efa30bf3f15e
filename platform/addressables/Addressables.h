#pragma once
// The addressable-asset package: templates loaded or instantiated by key at run time, and content
// groups that must be on the device before their templates are used.
//
// The catalogue is build data the program registers before it boots: keys that name the program's
// templates (engine::Prefab names), and content groups with their download sizes and keys. Which groups
// are on the device is kept under the persistent data folder ("addressables/<group>.present"); a
// download only marks its groups present, so nothing downloaded ever runs.
//
// Every operation returns a handle at once and finishes in the engine's asynchronous pass of a later
// frame (see AsyncOperationHandle.h). Main thread only.
//
// Test controls make every operation of a kind fail or wait until released, and count what was
// released.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "platform/addressables/AsyncOperationHandle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::addressables {

// A key the catalogue does not know.
class InvalidKeyException : public rt::Exception {
public:
    explicit InvalidKeyException(const std::string& key)
        : rt::Exception("Exception of type 'InvalidKeyException' was thrown. No Location found for Key=" + key) {}
    std::string TypeFullName() const override { return "Platform.Addressables.InvalidKeyException"; }
};

class Addressables {
public:
    Addressables() = delete;

    enum class OperationKind { Initialize, GetDownloadSize, Download, Load, Instantiate };

    // --- the catalogue ---
    // A key that names a template of the program.
    static void RegisterTemplate(std::string key, std::string templateName);
    // A content group: its download size and the keys it holds. Group names are plain file names
    // (letters, digits, '-', '_', '.'); others raise ArgumentException.
    static void RegisterGroup(std::string name, std::int64_t sizeBytes, std::vector<std::string> keys = {});
    static bool IsGroupPresent(const std::string& name);

    // --- operations ---
    static AsyncOperationHandle<bool> InitializeAsync(bool autoReleaseHandle = true);
    // The bytes still to download for a key (a group name or a key of a group): 0 once present.
    static AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(const std::string& key);
    // Makes the groups of a key present.
    static AsyncOperationHandle<> DownloadDependenciesAsync(const std::string& key, bool autoReleaseHandle = false);
    // The template of a key, as an engine object (T is engine::Object or engine::GameObject); it stays
    // loaded, inactive, while the handle lives.
    template <class T>
    static AsyncOperationHandle<T*> LoadAssetAsync(const std::string& key);
    // A new object from the template of a key, under parent (null: the scene's root). In world space the
    // template's coordinates are world coordinates; otherwise they are relative to the parent.
    static AsyncOperationHandle<engine::GameObject*> InstantiateAsync(const std::string& key, engine::Transform* parent = nullptr,
                                                                      bool instantiateInWorldSpace = false);
    // The same at a world position and rotation.
    static AsyncOperationHandle<engine::GameObject*> InstantiateAsync(const std::string& key, engine::Vector3 position,
                                                                      engine::Quaternion rotation,
                                                                      engine::Transform* parent = nullptr);

    // An operation that waits for dependency and then completes with callback(dependency) (or fails with
    // what the callback throws, or with the dependency's failure). It holds its own reference on the
    // dependency until it is destroyed.
    template <class T, class TDep>
    static AsyncOperationHandle<T> CreateChainOperation(AsyncOperationHandle<TDep> dependency,
                                                        std::function<T(AsyncOperationHandle<TDep>)> callback);

    // Gives one reference back. A handle that is not valid is refused with an error line.
    static void Release(const AsyncOperationHandle<>& handle);
    // Instance release of an object made by InstantiateAsync: one reference of its operation back (the
    // last one destroys the object). False, and nothing done, for an object the package did not make.
    static bool ReleaseInstance(engine::GameObject* instance);
    // Instance release through the handle of the operation that made it (or of a chain over it).
    static bool ReleaseInstance(const AsyncOperationHandle<>& handle);

    // --- test controls ---
    static void SetFailureForTesting(OperationKind kind, std::string message);
    static void ClearFailureForTesting(OperationKind kind);
    // Operations of the kind do not finish while held; releasing the hold lets them finish in the next pass.
    static void SetHoldForTesting(OperationKind kind, bool hold);
    // Operations of the kind succeed without a result (no object), as a template that yields nothing does.
    static void SetEmptySuccessForTesting(OperationKind kind, bool empty);
    static int ReleaseCountForTesting();
    static int LiveOperationCountForTesting();
    // The operations asked for, in order: "InitializeAsync", "GetDownloadSizeAsync boot", ...
    static std::vector<std::string> CallsForTesting();
    // An empty catalogue, no controls, nothing counted (the groups on disk stay).
    static void ResetForTesting();

    // --- the package's own ---
    // Keeps an operation in the count of live operations.
    static void Track(const std::shared_ptr<detail::OperationBase>& operation);

private:
    static engine::GameObject* LoadTemplate(const std::string& key);
    static void Record(std::string call);
};

namespace detail {

// An operation of one kind whose work runs when it finishes (unless the kind is held or made to fail).
template <class T>
class WorkOperation final : public Operation<T> {
public:
    WorkOperation(Addressables::OperationKind kind, std::string debugName, std::function<T()> work)
        : Operation<T>(std::move(debugName)), _kind(kind), _work(std::move(work)) {}
    std::function<void()> onDestroy;

protected:
    bool Advance() override;
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }

private:
    Addressables::OperationKind _kind;
    std::function<T()> _work;
};

bool IsHeld(Addressables::OperationKind kind);
bool SucceedsEmpty(Addressables::OperationKind kind);
std::exception_ptr ForcedFailure(Addressables::OperationKind kind);

template <class T>
bool WorkOperation<T>::Advance() {
    if (IsHeld(_kind)) return false;
    if (auto failure = ForcedFailure(_kind)) {
        this->Fail(failure);
        return true;
    }
    if (SucceedsEmpty(_kind)) {
        this->Succeed(T{});
        return true;
    }
    try {
        this->Succeed(_work());
    } catch (...) {
        this->Fail(std::current_exception());
    }
    return true;
}

template <class T, class TDep>
class ChainOperation final : public Operation<T> {
public:
    ChainOperation(AsyncOperationHandle<TDep> dependency, std::function<T(AsyncOperationHandle<TDep>)> callback)
        : Operation<T>("ChainOperation<" + dependency.DebugName() + ">"), _dependency(std::move(dependency)),
          _callback(std::move(callback)) {
        _dependency.Operation()->Acquire();
    }

protected:
    bool Advance() override {
        if (!_dependency.IsValid()) {
            this->Fail(std::make_exception_ptr(rt::InvalidOperationException("the chained operation's dependency was released")));
            return true;
        }
        if (!_dependency.IsDone()) return false;
        if (_dependency.Status() == AsyncOperationStatus::Failed) {
            this->Fail(_dependency.OperationException());
            return true;
        }
        try {
            this->Succeed(_callback(_dependency));
        } catch (...) {
            this->Fail(std::current_exception());
        }
        return true;
    }
    void OnDestroy() override {
        if (_dependency.IsValid()) _dependency.Operation()->Release();
    }
    void CompleteDependencies() override {
        if (_dependency.IsValid()) _dependency.Operation()->WaitForCompletion();
    }

private:
    AsyncOperationHandle<TDep> _dependency;
    std::function<T(AsyncOperationHandle<TDep>)> _callback;
};

} // namespace detail

template <class T>
AsyncOperationHandle<T*> Addressables::LoadAssetAsync(const std::string& key) {
    static_assert(std::is_base_of_v<engine::Object, T>, "addressable assets are engine objects");
    Record("LoadAssetAsync " + key);
    // The loaded template, destroyed with the operation.
    auto slot = std::make_shared<engine::Ref<engine::GameObject>>();
    auto operation = std::make_shared<detail::WorkOperation<T*>>(OperationKind::Load, "LoadAssetAsync " + key, [key, slot]() -> T* {
        engine::GameObject* object = LoadTemplate(key);
        *slot = object;
        T* asset = dynamic_cast<T*>(static_cast<engine::Object*>(object));
        if (!asset) throw rt::InvalidCastException("the asset of '" + key + "' is not a " + rt::TypeName<T>().Name);
        return asset;
    });
    operation->onDestroy = [slot] {
        if (engine::GameObject* object = slot->Get()) engine::Object::DestroyImmediate(object);
    };
    Track(operation);
    detail::Start(operation);
    return AsyncOperationHandle<T*>(operation);
}

template <class T, class TDep>
AsyncOperationHandle<T> Addressables::CreateChainOperation(AsyncOperationHandle<TDep> dependency,
                                                           std::function<T(AsyncOperationHandle<TDep>)> callback) {
    if (!dependency.IsValid()) throw rt::InvalidOperationException("Attempting to use an invalid operation handle");
    auto operation = std::make_shared<detail::ChainOperation<T, TDep>>(std::move(dependency), std::move(callback));
    Track(operation);
    detail::Start(operation);
    return AsyncOperationHandle<T>(operation);
}

} // namespace platform::addressables

RT_TYPE_NAME(platform::addressables::InvalidKeyException, "Platform.Addressables.InvalidKeyException")
