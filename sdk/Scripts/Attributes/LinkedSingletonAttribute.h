#pragma once
// Links between service singletons: a class marked as linked to A is created when A wakes.
//
// The marks are registered explicitly, by the SDK's start-up registration, in the order of the type scan:
//     LinkedSingletonAttribute::Register<NotificationHandler, LocalNotificationManager>(40);
// The number is the class's place in the type scan: within one row of the table, linked classes are
// created in that order. The marks belong to the run that registered them.
#include "runtime/TypeName.h"

#include <functional>
#include <string>
#include <type_traits>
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
        std::vector<std::string> linkedToNames; // the full type names of linkedToSingletons
    };

    static void Register(Mark mark);
    // The mark of Type, linked to the singletons LinkedTo...
    template <class Type, class... LinkedTo>
    static void Register(int scanOrder) {
        Register(Mark{typeid(Type), rt::TypeName<Type>().FullName, scanOrder,
                      {std::type_index(typeid(LinkedTo))...}, [] { Type::Instance(); }, std::is_abstract_v<Type>,
                      {rt::TypeName<LinkedTo>().FullName...}});
    }
    // Every mark of the run, in scan order.
    static std::vector<Mark> Marks();
    // Drops the marks of one type (tests that register temporary types).
    static void Unregister(std::type_index type);
};

} // namespace VantorSDK::Scripts::Attributes
