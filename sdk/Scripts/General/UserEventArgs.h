#pragma once
// Event arguments carrying a user id; the sign-in event passes one, the sign-out event none.
#include <string>

class UserEventArgs {
public:
    UserEventArgs() = default;
    explicit UserEventArgs(std::string uid) : _uid(std::move(uid)) {}
    const std::string& uid() const { return _uid; }

private:
    std::string _uid;
};
