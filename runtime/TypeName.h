#pragma once
// Dotted full type names and simple names, declared once per class.
//
//   namespace SharedSDK::Scripts::General { class ThreadHelper; }
//   RT_TYPE_NAME(SharedSDK::Scripts::General::ThreadHelper, "SharedSDK.Scripts.General.ThreadHelper")
//
// Types without a declaration get their demangled C++ name with "::" turned into ".".
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace rt {

struct TypeInfo {
    std::string FullName; // "SharedSDK.Scripts.General.ThreadHelper"
    std::string Name;     // "ThreadHelper"
};

namespace detail {
const TypeInfo& RegisterTypeName(const std::type_info& type, std::string_view fullName);
const TypeInfo& LookupTypeName(const std::type_info& type);

template <class T>
struct TypeNameDecl; // specialised by RT_TYPE_NAME
} // namespace detail

// The names of the static type T.
template <class T>
const TypeInfo& TypeName() {
    using U = std::remove_cv_t<T>;
    if constexpr (requires { detail::TypeNameDecl<U>::value; }) {
        static const TypeInfo& info = detail::RegisterTypeName(typeid(U), detail::TypeNameDecl<U>::value);
        return info;
    } else {
        return detail::LookupTypeName(typeid(U));
    }
}

// The names of an object's dynamic type (polymorphic types give their most derived type).
template <class T>
const TypeInfo& TypeNameOf(const T& object) {
    if constexpr (std::is_polymorphic_v<T>)
        return detail::LookupTypeName(typeid(object));
    else
        return TypeName<T>();
}

inline const TypeInfo& TypeNameOf(const std::type_info& type) { return detail::LookupTypeName(type); }

// Simple name of a dotted or C++ qualified name: the text after the last '.' or "::".
std::string SimpleName(std::string_view fullName);

} // namespace rt

#define RT_DETAIL_CONCAT2(a, b) a##b
#define RT_DETAIL_CONCAT(a, b) RT_DETAIL_CONCAT2(a, b)

// Use at global scope, after the type is declared.
#define RT_TYPE_NAME(Type, FullName)                                                                          \
    template <>                                                                                               \
    struct rt::detail::TypeNameDecl<Type> {                                                                   \
        static constexpr const char* value = FullName;                                                        \
    };                                                                                                        \
    [[maybe_unused]] static const ::rt::TypeInfo& RT_DETAIL_CONCAT(rtTypeNameReg_, __COUNTER__) =             \
        ::rt::TypeName<Type>();
