#pragma once
// The development backend's outgoing mail: every e-mail it sends (codes, password resets) is a JSON file
// {to, subject, body, code, sentAtMs} in its folder, named by its sequence number (never by address).
// Each file is created exclusively, so two programs on one data folder never reuse a number: a number
// another program took is skipped. Without a folder the mail stays in memory. Nothing of a mail is
// logged. Any thread; one mailbox object takes turns under its mutex.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::backend {

class DevelopmentMailbox {
public:
    struct Mail {
        std::int64_t Number = 0; // given when sent
        std::string To;
        std::string Subject;
        std::string Body;
        std::optional<std::string> Code; // the code the mail carries, if any
        std::int64_t SentAtMs = 0;
    };
    static constexpr const char* kFolderName = "mailbox";

    // An empty folder keeps the mail in memory.
    explicit DevelopmentMailbox(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return _folder; }
    // Sends the mail and answers its number. Fails with a StorageException naming the folder when the
    // file cannot be written.
    std::int64_t Send(Mail mail);
    // Every mail in the box, by number (a file that is not a mail is left out).
    std::vector<Mail> Read() const;
    // The newest mail to that address (without regard to case) numbered above after, if any.
    std::optional<Mail> Latest(const std::string& to, std::int64_t after = 0) const;

private:
    std::filesystem::path _folder;
    mutable std::mutex _mutex;
    std::int64_t _next = 1;   // the next number to try (guarded by _mutex)
    std::vector<Mail> _memory; // without a folder (guarded by _mutex)
};

} // namespace platform::backend
