#pragma once
// Checks that an object runs on itself to report unassigned marked editor references (see
// sdk/Scripts/Attributes/RequiredAttributes.h). The per-field test at the core of every check reads the
// marks registered for the object's type and writes one console error per unassigned one,
// "<nesting or the object's name>: <Type>.<field> is required but not assigned"; around it the checks
// name the object, refuse a missing one, and walk lists, nested values and addressable references.
// Console lines go straight to the engine console. Main thread only.
//
//   RequiredChecker::CheckForMissingRequiredFields(this, true);
//   StartCoroutine(RequiredChecker::WaitThenRunCheck<Dashboard>(engine::Ref(this), true, "", check));
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "runtime/Text.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Attributes/RequiredAttributes.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace VantorSDK::Scripts::Helper {

namespace detail {
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};
template <class T, std::size_t N>
struct IsList<std::array<T, N>> : std::true_type {};
template <class T, std::size_t N>
struct IsList<T[N]> : std::true_type {};
} // namespace detail

// An addressable-asset reference: it has a run-time key and tells whether that key is valid.
template <class T>
concept AddressableReference = requires(const T& reference) {
    { reference.RuntimeKeyIsValid() } -> std::convertible_to<bool>;
    reference.RuntimeKey();
};

class RequiredChecker {
public:
    RequiredChecker() = delete;

    template <class T>
    static void CheckForMissingRequiredFields(T* instance, bool checkNestedFields = false, std::string nestingText = "") {
        ApplyNamingRule(instance, checkNestedFields, nestingText);
        EnsureRequiredFieldsAreSet(instance, checkNestedFields, nestingText);
    }
    // Only while the application is playing.
    template <class T>
    static void ScriptableCheckForMissingRequiredFields(T* instance, bool checkNestedFields = false,
                                                        std::string nestingText = "") {
        if (!engine::Application::isPlaying()) return;
        CheckForMissingRequiredFields(instance, checkNestedFields, std::move(nestingText));
    }
    // A missing instance (null or destroyed) writes "CheckForUnassignedSerializableFields: instance is null".
    template <class T>
    static void CheckForUnassignedSerializableFields(T* instance, bool checkNestedFields = false,
                                                     std::string nestingText = "") {
        if (!Exists(instance)) {
            engine::Console::LogError("CheckForUnassignedSerializableFields: instance is null");
            return;
        }
        ApplyNamingRule(instance, checkNestedFields, nestingText);
        CheckFieldsWithAttributeHaveValue<T*, Attributes::RequiredAttribute>(instance, checkNestedFields, nestingText);
    }
    template <class T>
    static void ScriptableCheckForUnassignedSerializableFields(T* instance, bool checkNestedFields = false,
                                                               std::string nestingText = "") {
        ApplyNamingRule(instance, checkNestedFields, nestingText);
        CheckFieldsWithAttributeHaveValue<T*, Attributes::RequiredAttribute>(instance, checkNestedFields, nestingText);
    }

    // A routine that waits one frame, then runs checkFunc on the instance unless it is gone by then
    // (with the naming rule applied first).
    template <class T>
    static engine::Routine WaitThenRunCheck(engine::Ref<T> instance, bool checkNestedFields, std::string nestingText,
                                            std::function<void(T*, bool, std::string)> checkFunc) {
        co_yield nullptr;
        T* target = instance.Get();
        if (!Exists(target)) co_return;
        ApplyNamingRule(target, checkNestedFields, nestingText);
        checkFunc(target, checkNestedFields, nestingText);
    }

    // --- building blocks ---

    // The per-field test: every mark of TAttribute registered for the object's type (its declared type
    // or the type it is) that is not assigned on it is reported. Values that are not engine objects
    // have no marks.
    template <class T, class TAttribute>
    static void CheckFieldsWithAttributeHaveValue(const T& instance, bool nestedCheck = false, std::string nesting = "") {
        using Type = std::remove_cv_t<std::remove_pointer_t<T>>;
        TellProbe(typeid(Type), typeid(TAttribute), nesting);
        if constexpr (std::is_pointer_v<T> && std::is_base_of_v<engine::Object, Type> &&
                      requires { TAttribute::Marks(); }) {
            if (Exists(instance)) ReportUnassigned(*instance, typeid(Type), TAttribute::Marks(), nesting);
        }
    }

    // Walks a list or array: a null element writes "<nesting>: An array or list element is null"; every
    // other element gets the per-field test with the nesting "<nesting>[<n>]", n counting the non-null
    // elements from 0.
    template <class TAttribute, class List>
    static void CheckFieldsOfSerializedArrayOrList(const List& arrayOrListInstance, bool nestedCheck, std::string nesting = "") {
        using Element = std::remove_cvref_t<std::ranges::range_value_t<List>>;
        int counter = 0;
        for (const auto& element : arrayOrListInstance) {
            if (IsNullElement(element)) {
                engine::Console::LogError(nesting + ": An array or list element is null");
                continue;
            }
            CheckFieldsWithAttributeHaveValue<Element, TAttribute>(element, nestedCheck,
                                                                   rt::Format("{0}[{1}]", nesting, counter++));
        }
    }

    // The per-field test for a nested serialised value of its own type.
    template <class TAttribute, class T>
    static void CheckFieldsOfSerializedType(const T& instance, bool nestedCheck, std::string nesting = "") {
        CheckFieldsWithAttributeHaveValue<T, TAttribute>(instance, nestedCheck, std::move(nesting));
    }

    // An addressable reference whose run-time key is not valid writes "Addressable reference <nesting>:
    // invalid runtime key: '<key>'. Is it assigned?".
    template <AddressableReference TReference>
    static void CheckAddressableReference(const TReference& addressableInstance, std::string nesting = "") {
        if (!addressableInstance.RuntimeKeyIsValid())
            engine::Console::LogError(rt::Format("Addressable reference {0}: invalid runtime key: '{1}'. Is it assigned?",
                                                 nesting, addressableInstance.RuntimeKey()));
    }

    // Arrays and lists (not maps or texts).
    template <class T>
    static constexpr bool IsArrayOrList() {
        return detail::IsList<std::remove_cv_t<T>>::value;
    }
    template <class T>
    static constexpr bool IsAddressable() {
        return AddressableReference<T>;
    }

    // Test control: told of every per-field test (the object's type, the mark, the nesting text).
    using FieldTestProbe = std::function<void(std::type_index type, std::type_index attribute, const std::string& nesting)>;
    static void SetFieldTestProbeForTesting(FieldTestProbe probe);

private:
    template <class T>
    static bool Exists(const T* instance) {
        return instance && !instance->IsDestroying();
    }
    // When nested checking is asked, no text was passed and the object exists, its name is the nesting.
    template <class T>
    static void ApplyNamingRule(const T* instance, bool checkNestedFields, std::string& nesting) {
        if (checkNestedFields && nesting.empty() && Exists(instance)) nesting = instance->name();
    }
    template <class T>
    static void EnsureRequiredFieldsAreSet(T* instance, bool checkNestedFields, const std::string& nesting) {
        CheckFieldsWithAttributeHaveValue<T*, Attributes::RequiredAttribute>(instance, checkNestedFields, nesting);
        CheckFieldsWithAttributeHaveValue<T*, Attributes::AndroidRequiredAttribute>(instance, checkNestedFields, nesting);
    }
    template <class E>
    static bool IsNullElement(const E& element) {
        if constexpr (std::is_pointer_v<E>) {
            if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<E>>>)
                return !Exists(element);
            else return element == nullptr;
        } else if constexpr (requires { element.Get(); }) {
            return element.Get() == nullptr; // engine::Ref: null once its object is destroyed
        } else if constexpr (requires { element.get(); }) {
            return element.get() == nullptr; // shared and unique pointers
        } else if constexpr (requires { element.has_value(); }) {
            return !element.has_value();
        } else {
            return false;
        }
    }
    static void TellProbe(std::type_index type, std::type_index attribute, const std::string& nesting);
    static void ReportUnassigned(const engine::Object& object, std::type_index declaredType,
                                 const std::vector<Attributes::RequiredFieldMark>& marks, const std::string& nesting);
};

} // namespace VantorSDK::Scripts::Helper

RT_TYPE_NAME(VantorSDK::Scripts::Helper::RequiredChecker, "VantorSDK.Scripts.Helper.RequiredChecker")
