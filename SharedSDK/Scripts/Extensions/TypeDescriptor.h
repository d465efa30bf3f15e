#pragma once
// The type hierarchy that C++ does not keep at run time, declared by hand for the classes that need it:
// a descriptor per type with its dotted name, its base and, for a constructed generic type (an
// instantiation of a class template), the descriptor of its open definition. Descriptors are unique per
// type, so they compare by address.
//
//   SHARED_GENERIC_TYPE_DESCRIPTOR(Ns::Singleton, "VantorSDK.Scripts.General.Singleton`1")
//   SHARED_TYPE_DESCRIPTOR(Ns::Singleton<Ns::AdMediator>, engine::Component)
//   SHARED_TYPE_DESCRIPTOR(Ns::AdMediator, Ns::Singleton<Ns::AdMediator>)
//   TypeDescriptor::Of<Ns::AdMediator>().BaseType()->GenericTypeDefinition()  // the open Singleton
//
// A type declared with base void derives from the root object type. Use the macros at global scope.
#include "runtime/TypeName.h"

#include <string>
#include <type_traits>
#include <vector>

namespace SharedSDK::Scripts::Extensions {

class TypeDescriptor {
public:
    TypeDescriptor(std::string fullName, const TypeDescriptor* baseType, const TypeDescriptor* definition,
                   bool isDefinition);
    TypeDescriptor(const TypeDescriptor&) = delete;
    TypeDescriptor& operator=(const TypeDescriptor&) = delete;

    const std::string& FullName() const { return _fullName; }
    // Null only for the root object type (and open definitions, which stand outside the hierarchy).
    const TypeDescriptor* BaseType() const { return _baseType; }
    // The open definition of a constructed generic type, null otherwise.
    const TypeDescriptor* GenericTypeDefinition() const { return _definition; }
    bool IsGenericTypeDefinition() const { return _isDefinition; }
    bool IsConstructedGenericType() const { return _definition != nullptr; }
    // Strict: a type is not its own subclass.
    bool IsSubclassOf(const TypeDescriptor& c) const;

    // The root of every hierarchy, "System.Object".
    static const TypeDescriptor& Root();
    // The descriptor of a declared type.
    template <class T>
    static const TypeDescriptor& Of();
    // The descriptor of a declared class template's open definition.
    template <template <class...> class G>
    static const TypeDescriptor& OfDefinition();
    // Every descriptor made so far (declared types register at start-up), in creation order.
    static std::vector<const TypeDescriptor*> All();

private:
    std::string _fullName;
    const TypeDescriptor* _baseType;
    const TypeDescriptor* _definition;
    bool _isDefinition;
};

namespace detail {
template <class T>
struct TypeDescriptorDecl; // specialised by SHARED_TYPE_DESCRIPTOR: using Base = ...;
template <template <class...> class G>
struct GenericDescriptorDecl; // specialised by SHARED_GENERIC_TYPE_DESCRIPTOR: the dotted name

template <class T>
struct DefinitionOf {
    static const TypeDescriptor* Get() { return nullptr; }
};
template <template <class...> class G, class... Args>
    requires requires { GenericDescriptorDecl<G>::value; }
struct DefinitionOf<G<Args...>> {
    static const TypeDescriptor* Get() { return &TypeDescriptor::OfDefinition<G>(); }
};

const TypeDescriptor& Register(std::string fullName, const TypeDescriptor* baseType, const TypeDescriptor* definition,
                               bool isDefinition);
} // namespace detail

template <class T>
const TypeDescriptor& TypeDescriptor::Of() {
    using Base = typename detail::TypeDescriptorDecl<T>::Base;
    static const TypeDescriptor& descriptor = [] () -> const TypeDescriptor& {
        const TypeDescriptor* base = nullptr;
        if constexpr (std::is_void_v<Base>)
            base = &Root();
        else
            base = &Of<Base>();
        return detail::Register(rt::TypeName<T>().FullName, base, detail::DefinitionOf<T>::Get(), false);
    }();
    return descriptor;
}

template <template <class...> class G>
const TypeDescriptor& TypeDescriptor::OfDefinition() {
    static const TypeDescriptor& descriptor =
        detail::Register(detail::GenericDescriptorDecl<G>::value, nullptr, nullptr, true);
    return descriptor;
}

} // namespace SharedSDK::Scripts::Extensions

#define SHARED_DETAIL_CAT2(a, b) a##b
#define SHARED_DETAIL_CAT(a, b) SHARED_DETAIL_CAT2(a, b)

// SHARED_TYPE_DESCRIPTOR(Type, BaseType or void)
#define SHARED_TYPE_DESCRIPTOR(Type, BaseType)                                                                \
    template <>                                                                                               \
    struct SharedSDK::Scripts::Extensions::detail::TypeDescriptorDecl<Type> {                                 \
        using Base = BaseType;                                                                                \
    };                                                                                                        \
    [[maybe_unused]] static const ::SharedSDK::Scripts::Extensions::TypeDescriptor& SHARED_DETAIL_CAT(        \
        sharedTypeDescriptor_, __COUNTER__) = ::SharedSDK::Scripts::Extensions::TypeDescriptor::Of<Type>();

// SHARED_GENERIC_TYPE_DESCRIPTOR(ClassTemplate, "Dotted.Name`1")
#define SHARED_GENERIC_TYPE_DESCRIPTOR(Template, FullName)                                                    \
    template <>                                                                                               \
    struct SharedSDK::Scripts::Extensions::detail::GenericDescriptorDecl<Template> {                          \
        static constexpr const char* value = FullName;                                                        \
    };
