/*
 * Checks subclass tests and ancestor searches over a small hierarchy declared with the descriptor
 * macros. One branch hangs from List<int>, another from Singleton<Service>, and a third has no
 * generics. The macros register the descriptors during static initialisation, and the tests then
 * compare them by address.
 */
#include "SharedSDK/Scripts/Extensions/TypeExtensions.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

namespace typetest {
template <class T>
class List {};
template <class T>
class Singleton {};
class Service : public Singleton<Service> {};
class SpecialService : public Service {};
class Plain {};
class PlainChild : public Plain {};
class IntList : public List<int> {};
} // namespace typetest

// Order matters in this block. DefinitionOf links a constructed type to its open definition only
// if the generic macro has already specialised GenericDescriptorDecl, and Of<T>() needs the
// declaration of its base, so definitions come before constructed types and bases before derived
// ones.
RT_TYPE_NAME(typetest::Plain, "Tests.Plain")
RT_TYPE_NAME(typetest::PlainChild, "Tests.PlainChild")
SHARED_GENERIC_TYPE_DESCRIPTOR(typetest::List, "Tests.List`1")
SHARED_GENERIC_TYPE_DESCRIPTOR(typetest::Singleton, "Tests.Singleton`1")
SHARED_TYPE_DESCRIPTOR(typetest::List<int>, void)
SHARED_TYPE_DESCRIPTOR(typetest::IntList, typetest::List<int>)
SHARED_TYPE_DESCRIPTOR(typetest::Singleton<typetest::Service>, void)
SHARED_TYPE_DESCRIPTOR(typetest::Service, typetest::Singleton<typetest::Service>)
SHARED_TYPE_DESCRIPTOR(typetest::SpecialService, typetest::Service)
SHARED_TYPE_DESCRIPTOR(typetest::Plain, void)
SHARED_TYPE_DESCRIPTOR(typetest::PlainChild, typetest::Plain)

using namespace SharedSDK::Scripts::Extensions;

namespace {

TEST(TypeExtensionsTest, IsSubclassOfExCases) {
    using D = TypeDescriptor;
    const D* listOfInt = &D::Of<typetest::List<int>>();
    const D* openList = &D::OfDefinition<typetest::List>();
    const D* openSingleton = &D::OfDefinition<typetest::Singleton>();
    const D* service = &D::Of<typetest::Service>();
    const D* special = &D::Of<typetest::SpecialService>();
    const D* plain = &D::Of<typetest::Plain>();
    const D* plainChild = &D::Of<typetest::PlainChild>();
    const D* intList = &D::Of<typetest::IntList>();
    struct Case {
        const char* name;
        const D* type;
        const D* c;
        bool expected;
    };
    // For example, SpecialService leads to Service and then to Singleton<Service>, whose
    // definition is openSingleton, hence true. List<int> matches its open definition on the first
    // step, yet is false against itself, because a plain target takes the strict test that starts
    // at the base.
    const Case cases[] = {
        {"constructed against its open definition", listOfInt, openList, true},
        {"derived from a constructed type", intList, openList, true},
        {"two levels below the constructed base", special, openSingleton, true},
        {"unrelated open definition", service, openList, false},
        {"a plain type is not its own subclass", plain, plain, false},
        {"plain child of plain", plainChild, plain, true},
        {"plain parent of plain child", plain, plainChild, false},
        {"constructed against itself", listOfInt, listOfInt, false},
        {"every declared type derives from the root", plain, &D::Root(), true},
    };
    for (const auto& c : cases) EXPECT_EQ(TypeExtensions::IsSubclassOfEx(c.type, c.c), c.expected) << c.name;

    EXPECT_EQ(listOfInt->GenericTypeDefinition(), openList);
    EXPECT_TRUE(openList->IsGenericTypeDefinition());
    EXPECT_EQ(openList->FullName(), "Tests.List`1");
    EXPECT_EQ(plainChild->FullName(), "Tests.PlainChild");
    EXPECT_EQ(plain->BaseType(), &D::Root());
}

TEST(TypeExtensionsTest, FindAncestorTypeReturnsTheFirstMatchOnTheWalk) {
    using D = TypeDescriptor;
    const D* ancestor = nullptr;
    EXPECT_TRUE(TypeExtensions::FindAncestorType(&D::Of<typetest::SpecialService>(), &D::OfDefinition<typetest::Singleton>(),
                                                 ancestor));
    // The result is the constructed base on the chain, not the open definition that was searched
    // for.
    EXPECT_EQ(ancestor, &D::Of<typetest::Singleton<typetest::Service>>());
    // Unlike IsSubclassOfEx, this search starts at the type itself, so a type finds itself.
    EXPECT_TRUE(TypeExtensions::FindAncestorType(&D::Of<typetest::Service>(), &D::Of<typetest::Service>(), ancestor));
    EXPECT_EQ(ancestor, &D::Of<typetest::Service>());
    // ancestor still holds Service from the call above, so the null below shows that a failed
    // search clears it.
    EXPECT_FALSE(TypeExtensions::FindAncestorType(&D::Of<typetest::Plain>(), &D::Root(), ancestor));
    EXPECT_EQ(ancestor, nullptr);

    // Runs the call and gives the parameter name from the exception. The fallback is spelled as
    // std::string so that both returns deduce the same type.
    auto paramOf = [](auto call) {
        try {
            call();
        } catch (const rt::ArgumentNullException& e) {
            return e.ParamName();
        }
        return std::string("nothing raised");
    };
    const D* plain = &D::Of<typetest::Plain>();
    EXPECT_EQ(paramOf([&] { TypeExtensions::IsSubclassOfEx(nullptr, plain); }), "type");
    EXPECT_EQ(paramOf([&] { TypeExtensions::IsSubclassOfEx(plain, nullptr); }), "c");
    EXPECT_EQ(paramOf([&] { TypeExtensions::FindAncestorType(plain, nullptr, ancestor); }), "searchFor");
}

} // namespace
