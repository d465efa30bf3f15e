#pragma once
// Links between service singletons: a class marked as linked to A is created when A wakes.
//
// The marks are explicit registrations, made where the linked class is defined:
//     VANTOR_LINKED_SINGLETON(NotificationHandler, 40, LocalNotificationManager)
// The number is the class's place in the type scan: within one row of the table, linked classes are
// created in that order.
#include "runtime/TypeName.h"

#include <functional>
#include <type_traits>
#include <string>
#include <typeindex>
#include <vector>

namespace VantorSDK::Scripts::Attributes {

class LinkedSingletonAttribute {
public:
    struct Mark {
        std::type_index type;
        std::string typeName;
        int scanOrder;
        std::vector<std::type_index> linkedToSingletons; // never null: no argument is the empty list
        std::function<void()> readInstance;              // reads the class's Instance (creating it)
        bool isAbstract = false;
    };

    static bool Register(Mark mark);
    // Every mark, in scan order.
    static std::vector<Mark> Marks();
    // Drops the marks of one type (tests that register temporary types).
    static void Unregister(std::type_index type);
};

} // namespace VantorSDK::Scripts::Attributes

#define VANTOR_DETAIL_CAT2(a, b) a##b
#define VANTOR_DETAIL_CAT(a, b) VANTOR_DETAIL_CAT2(a, b)
#define VANTOR_LINKED_SINGLETON(Type, ScanOrder, ...)                                                         \
    [[maybe_unused]] static const bool VANTOR_DETAIL_CAT(vantorLinkedSingleton_, __COUNTER__) =               \
        ::VantorSDK::Scripts::Attributes::LinkedSingletonAttribute::Register(                                  \
            {typeid(Type), ::rt::TypeName<Type>().FullName, ScanOrder, {__VA_OPT__(VANTOR_DETAIL_TYPEIDS(__VA_ARGS__))}, \
             [] { Type::Instance(); }, std::is_abstract_v<Type>})
#define VANTOR_DETAIL_TYPEIDS(...) VANTOR_DETAIL_TYPEIDS_N(__VA_ARGS__, 4, 3, 2, 1)(__VA_ARGS__)
#define VANTOR_DETAIL_TYPEIDS_N(_1, _2, _3, _4, N, ...) VANTOR_DETAIL_TYPEIDS_##N
#define VANTOR_DETAIL_TYPEIDS_1(a) std::type_index(typeid(a))
#define VANTOR_DETAIL_TYPEIDS_2(a, b) VANTOR_DETAIL_TYPEIDS_1(a), VANTOR_DETAIL_TYPEIDS_1(b)
#define VANTOR_DETAIL_TYPEIDS_3(a, b, c) VANTOR_DETAIL_TYPEIDS_2(a, b), VANTOR_DETAIL_TYPEIDS_1(c)
#define VANTOR_DETAIL_TYPEIDS_4(a, b, c, d) VANTOR_DETAIL_TYPEIDS_3(a, b, c), VANTOR_DETAIL_TYPEIDS_1(d)
