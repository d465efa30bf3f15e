/*
 * Keeps mails either as numbered JSON files in one folder or, when the folder path is empty, in a
 * vector. The constructor moves the counter past the highest number it finds, Send takes numbers
 * from the counter until one is free, and Read turns the files back into mails in number order,
 * which Latest then filters by address. Counter and vector are shared under the mutex. The folder
 * may also be written by other programs, so Read goes back to the disk on each call instead of
 * keeping a copy.
 */
#include "platform/backend/DevelopmentMailbox.h"

#include "platform/backend/DevelopmentStore.h"
#include "runtime/Json.h"
#include "runtime/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;

// The number a mail file is named by ("12.json"), or none for any other name.
std::optional<std::int64_t> NumberOf(const std::filesystem::path& file) {
    if (file.extension() != ".json") return std::nullopt;
    const std::string stem = file.stem().string();
    std::int64_t number = 0;
    // The whole stem must be consumed: "12" gives 12, "12a" stops at the "a" and gives none, and
    // "0" or "-3" parse but fail the test for a positive number.
    auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
    if (ec != std::errc() || end != stem.data() + stem.size() || number <= 0) return std::nullopt;
    return number;
}

bool SameAddress(const std::string& a, const std::string& b) { return rt::ToLowerInvariant(a) == rt::ToLowerInvariant(b); }

std::optional<DevelopmentMailbox::Mail> ReadMail(const std::filesystem::path& file, std::int64_t number) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto json = rt::ParseJson<Json>(text.str());
    // Text without a JSON object is no mail. A missing or mistyped field is milder: it leaves an
    // empty text, no code or a time of 0.
    if (!json || !json->is_object()) return std::nullopt;
    DevelopmentMailbox::Mail mail;
    mail.Number = number;
    auto textOf = [&](const char* key) {
        auto it = json->find(key);
        return it != json->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    mail.To = textOf("to");
    mail.Subject = textOf("subject");
    mail.Body = textOf("body");
    // Send writes null for a mail without a code; null is no string, so Code stays unset rather
    // than becoming an empty text.
    if (auto code = json->find("code"); code != json->end() && code->is_string()) mail.Code = code->get<std::string>();
    if (auto sent = json->find("sentAtMs"); sent != json->end()) mail.SentAtMs = rt::JsonInteger<std::int64_t>(*sent).value_or(0);
    return mail;
}

} // namespace

DevelopmentMailbox::DevelopmentMailbox(std::filesystem::path folder) : _folder(std::move(folder)) {
    if (_folder.empty()) return;
    std::error_code error;
    // A folder that exists already is no error here, so a box from an earlier run is taken up
    // again.
    std::filesystem::create_directories(_folder, error);
    if (error) throw StorageException("the mailbox folder '" + _folder.string() + "' cannot be made: " + error.message());
    // Numbers go on from the highest one in the box; a number taken since is skipped when it is written.
    for (const auto& entry : std::filesystem::directory_iterator(_folder, error))
        if (auto number = NumberOf(entry.path())) _next = std::max(_next, *number + 1);
}

std::int64_t DevelopmentMailbox::Send(Mail mail) {
    std::lock_guard lock(_mutex);
    if (_folder.empty()) {
        // The number is set before the copy is stored, because Read hands out the stored entries
        // as they are.
        mail.Number = _next++;
        _memory.push_back(mail);
        return mail.Number;
    }
    // "code" goes in as null first so that the key is present in each file and keeps its place in
    // the ordered object.
    Json json = {{"to", mail.To}, {"subject", mail.Subject}, {"body", mail.Body}, {"code", nullptr}, {"sentAtMs", mail.SentAtMs}};
    if (mail.Code) json["code"] = *mail.Code;
    const std::string text = json.dump(2) + "\n";
    // Each turn uses up one number. With _next at 5 and a 5.json made by another program, the
    // first turn ends in EEXIST and the second tries 6; any other failure to open ends the loop
    // with an exception.
    for (;;) {
        const std::int64_t number = _next++;
        const auto file = _folder / (std::to_string(number) + ".json");
        // Exclusive creation: a number another program took is never written over.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) throw StorageException("the mailbox '" + _folder.string() + "' cannot be written: " + std::strerror(errno));
        size_t written = 0;
        // write may take fewer bytes than it is given: after 300 of 500, the next call starts at
        // offset 300 with 200 left. An interrupted call is repeated from the same offset.
        while (written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // close can change errno, so the reason is kept before the descriptor is released.
                const int saved = errno;
                ::close(fd);
                throw StorageException("the mailbox '" + _folder.string() + "' cannot be written: " + std::strerror(saved));
            }
            written += static_cast<size_t>(n);
        }
        ::close(fd);
        return number;
    }
}

std::vector<DevelopmentMailbox::Mail> DevelopmentMailbox::Read() const {
    std::lock_guard lock(_mutex);
    if (_folder.empty()) return _memory;
    std::vector<Mail> mails;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, error)) {
        auto number = NumberOf(entry.path());
        // Only files of its own: a link is never followed.
        if (!number || entry.symlink_status(error).type() != std::filesystem::file_type::regular) continue;
        if (auto mail = ReadMail(entry.path(), *number)) mails.push_back(std::move(*mail));
    }
    // A directory is listed in no particular order, and Latest relies on ascending numbers.
    std::sort(mails.begin(), mails.end(), [](const Mail& a, const Mail& b) { return a.Number < b.Number; });
    return mails;
}

// Later matches replace earlier ones, so the highest number wins: with matches 3, 5 and 7 and
// after = 3, the answer is 7. The lock is taken inside Read; taking _mutex here as well would
// deadlock, as it is not recursive.
std::optional<DevelopmentMailbox::Mail> DevelopmentMailbox::Latest(const std::string& to, std::int64_t after) const {
    std::optional<Mail> latest;
    for (auto& mail : Read())
        if (mail.Number > after && SameAddress(mail.To, to)) latest = std::move(mail);
    return latest;
}

} // namespace platform::backend
