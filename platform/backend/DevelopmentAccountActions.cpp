// Account actions of the development backend that an e-mailed code confirms. "vantorsdk-changeVantorEmail"
// mails a code to the current address, then, once that code is typed, one to the new address, and once
// that one is typed changes the address (the password method's too) and answers a custom sign-in token
// for the account under it. "deleteAccount" deletes an account without an address at once and mails a
// code to one with an address; "handleDeleteVerification" deletes it when its code is typed. Codes are
// six random digits, valid CodeLifetime; only their salted hash is kept. A wrong code answers
// "codeWrongRetry"; the MaxCodeTries-th wrong one, an expired one or one nobody asked for answers
// "retriesExhausted" and ends the action. Codes reach only the mailbox, never a log line.
#include "platform/backend/DevelopmentBackend.h"

#include "platform/backend/FunctionsException.h"
#include "runtime/Crypto.h"

#include <openssl/rand.h>

#include <cstdint>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kChangeEmail = "changeEmail";
constexpr const char* kDeleteAccount = "deleteAccount";

std::string RandomText(size_t bytes, const char* what) {
    rt::Bytes random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        throw FunctionsException(FunctionsErrorCode::Internal, std::string("no random numbers for ") + what);
    return rt::ToHex(random, false);
}

// Six digits, each code equally likely (draws past the last whole million are drawn again).
std::string RandomCode() {
    constexpr std::uint32_t kCodes = 1'000'000;
    constexpr std::uint32_t kLimit = 4294u * kCodes;
    std::uint32_t value = 0;
    do {
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
            throw FunctionsException(FunctionsErrorCode::Internal, "no random numbers for a code");
    } while (value >= kLimit);
    std::string code = std::to_string(value % kCodes);
    return std::string(6 - code.size(), '0') + code;
}

std::string CodeHash(const std::string& salt, const std::string& code) { return rt::ToHex(rt::HmacSha256(salt, code), false); }

// A text field of the request; none when absent or not text.
std::optional<std::string> TextField(const Json& data, const char* key) {
    auto it = data.is_object() ? data.find(key) : data.end();
    if (it == data.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

Json Reply(const char* action, const std::string& verifyEmail) { return Json{{"action", action}, {"verifyEmail", verifyEmail}}; }

} // namespace

std::string DevelopmentBackend::RandomId(const char* what) { return RandomText(16, what); }

std::string DevelopmentBackend::IssueCode(const std::string& uid, const std::string& purpose, std::int64_t step,
                                          const std::string& newEmail, const std::string& to, const std::string& subject) {
    const std::string code = RandomCode();
    DevelopmentStore::EmailCode stored;
    stored.Purpose = purpose;
    stored.Step = step;
    stored.NewEmail = newEmail;
    stored.Salt = RandomText(16, "a code's salt");
    stored.Hash = CodeHash(stored.Salt, code);
    stored.ExpiresMs = NowMs() + std::chrono::duration_cast<std::chrono::milliseconds>(_options.CodeLifetime).count();
    _store->SaveEmailCode(uid, stored);
    DevelopmentMailbox::Mail mail;
    mail.To = to;
    mail.Subject = subject;
    mail.Body = "Your Vantor code is " + code + ". It expires in " +
                std::to_string(std::chrono::duration_cast<std::chrono::minutes>(_options.CodeLifetime).count()) + " minutes.";
    mail.Code = code;
    mail.SentAtMs = NowMs();
    _mailbox.Send(std::move(mail));
    return code;
}

DevelopmentBackend::CodeCheck DevelopmentBackend::CheckCode(const std::string& uid, const std::string& purpose,
                                                            const Json& data, DevelopmentStore::EmailCode& pending) {
    auto typed = TextField(data, "code");
    if (!typed) throw FunctionsException(FunctionsErrorCode::InvalidArgument, "code must be text");
    auto stored = _store->LoadEmailCode(uid, purpose);
    if (!stored) return CodeCheck::Exhausted;
    if (NowMs() > stored->ExpiresMs) {
        _store->DeleteEmailCode(uid, purpose);
        return CodeCheck::Exhausted;
    }
    if (rt::FixedTimeEquals(CodeHash(stored->Salt, *typed), stored->Hash)) {
        pending = *stored;
        return CodeCheck::Right;
    }
    if (++stored->WrongTries >= _options.MaxCodeTries) {
        _store->DeleteEmailCode(uid, purpose);
        return CodeCheck::Exhausted;
    }
    _store->SaveEmailCode(uid, *stored);
    return CodeCheck::Wrong;
}

AuthUserStore::UserView DevelopmentBackend::CallerAccount(const std::string& uid) {
    auto account = _users.FindUser(uid);
    if (!account) throw FunctionsException(FunctionsErrorCode::NotFound, "There is no account for the caller.");
    return *account;
}

Json DevelopmentBackend::ChangeVantorEmail(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const auto account = CallerAccount(caller);
    const bool answersCode = data.is_object() && data.contains("code") && !data.at("code").is_null();
    if (!answersCode) {
        const std::string newEmail = TextField(data, "newEmail").value_or("");
        if (!AuthUserStore::IsValidEmail(newEmail)) return Reply("invalidEmail", account.Email);
        if (_users.FindUserByEmail(newEmail)) return Reply("emailAlreadyTaken", account.Email);
        // An account without an address confirms the new one only.
        if (account.Email.empty()) {
            IssueCode(caller, kChangeEmail, 1, newEmail, newEmail, "Confirm your new Vantor email");
            return Reply("vantorEmailChangeConfirmation", newEmail);
        }
        IssueCode(caller, kChangeEmail, 0, newEmail, account.Email, "Confirm your Vantor email change");
        return Reply("vantorEmailChangeVerification", account.Email);
    }

    DevelopmentStore::EmailCode pending;
    switch (CheckCode(caller, kChangeEmail, data, pending)) {
    case CodeCheck::Exhausted: return Reply("retriesExhausted", account.Email);
    case CodeCheck::Wrong: {
        auto stored = _store->LoadEmailCode(caller, kChangeEmail);
        return Reply("codeWrongRetry", stored && stored->Step == 1 ? stored->NewEmail : account.Email);
    }
    case CodeCheck::Right: break;
    }
    // Another account may have taken the address since the change began.
    if (auto owner = _users.FindUserByEmail(pending.NewEmail); owner && owner->Uid != caller) {
        _store->DeleteEmailCode(caller, kChangeEmail);
        return Reply("emailAlreadyTaken", account.Email);
    }
    if (pending.Step == 0) {
        IssueCode(caller, kChangeEmail, 1, pending.NewEmail, pending.NewEmail, "Confirm your new Vantor email");
        return Reply("vantorEmailChangeConfirmation", pending.NewEmail);
    }
    _users.SetEmail(caller, pending.NewEmail);
    _accounts.SaveChanged();
    _store->DeleteEmailCode(caller, kChangeEmail);
    Json reply = Reply("emailChangeConfirmed", pending.NewEmail);
    reply["authToken"] = _users.CreateCustomToken(caller);
    return reply;
}

void DevelopmentBackend::DeleteAccountNow(const std::string& uid) {
    _store->DeleteAccount(uid);
    _users.DeleteUser(uid);
}

Json DevelopmentBackend::DeleteAccount(const Json&, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const auto account = CallerAccount(caller);
    if (account.Email.empty()) {
        DeleteAccountNow(caller);
        return Json{{"action", "accountDeleted"}};
    }
    IssueCode(caller, kDeleteAccount, 0, "", account.Email, "Confirm the deletion of your Vantor account");
    return Reply("vantorEmailVerification", account.Email);
}

Json DevelopmentBackend::HandleDeleteVerification(const Json& data, const std::optional<std::string>& uid) {
    const std::string caller = RequireSignedIn(uid);
    const auto account = CallerAccount(caller);
    DevelopmentStore::EmailCode pending;
    switch (CheckCode(caller, kDeleteAccount, data, pending)) {
    case CodeCheck::Exhausted: return Reply("retriesExhausted", account.Email);
    case CodeCheck::Wrong: return Reply("codeWrongRetry", account.Email);
    case CodeCheck::Right: break;
    }
    DeleteAccountNow(caller);
    return Reply("accountDeleted", account.Email);
}

} // namespace platform::backend
