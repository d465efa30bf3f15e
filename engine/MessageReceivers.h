#pragma once
// "Send a message by name" as an explicit table: each entry names a message and the component class
// and method that take it, registered by the library that defines the class (there is no reflection).
// Sending a message calls every registered receiver on the components of one object. The table belongs
// to the run that registered it. Main thread only.
//
//   MessageReceivers::Register<TermsAgreement, &TermsAgreement::OnStartTermsAgreement>("OnStartTermsAgreement");
//   MessageReceivers::Send(*terms->gameObject(), "OnStartTermsAgreement");
#include "engine/GameObject.h"

#include <functional>
#include <string>

namespace engine {

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class MessageReceivers {
public:
    MessageReceivers() = delete;

    // Calls the message on the object's components of one class; true when one took it.
    using Receive = std::function<bool(GameObject& object)>;
    static void Register(std::string message, Receive receive);
    template <class T, void (T::*Method)()>
    static void Register(std::string message) {
        Register(std::move(message), [](GameObject& object) {
            bool taken = false;
            for (T* component : object.GetComponents<T>()) {
                (component->*Method)();
                taken = true;
            }
            return taken;
        });
    }

    // Raises rt::InvalidOperationException "SendMessage <message> has no receiver!" when a receiver is
    // required and none took the message.
    static void Send(GameObject& object, const std::string& message,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
};

} // namespace engine
