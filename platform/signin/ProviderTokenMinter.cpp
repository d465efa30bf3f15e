/*
 * Mints ES256-signed JWTs with a P-256 key that is obtained on first use and then cached. Mint and
 * PublicKeyPem both go through Key, so tokens and the published public key match. With a key
 * folder the key is stored in a file and shared by later minters; without one it exists in memory
 * for this minter alone.
 */
#include "platform/signin/ProviderTokenMinter.h"

#include "platform/backend/AuthUserStore.h"
#include "platform/backend/Base64Url.h"
#include "runtime/Crypto.h"
#include "runtime/Exceptions.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform::signin {
namespace {

// Bounds what LoadOrCreate reads into memory when something other than a key lies at the path.
constexpr std::size_t kMaxKeyFileBytes = 16 * 1024;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
    throw rt::IOException("the provider token key '" + file.string() + "' " + why);
}

// Writes text to a new file of a unique name beside `file`, then links it to `file` unless that exists.
void WriteOnce(const std::filesystem::path& file, const std::string& text) {
    // The temporary file sits in the same folder because a hard link cannot cross file systems.
    std::string pattern = file.string() + ".new-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) Fail(file, std::string("cannot be written: ") + std::strerror(errno));
    // Contents are restricted to the owner and flushed before the link, so the final name never
    // shows a half-written key.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                   ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // Saved now because close and unlink may overwrite errno.
    int error = errno;
    ::close(fd);
    // Unlike a rename, link refuses to replace an existing file, so of several processes starting
    // together the first one's key stays.
    int linked = written ? ::link(pattern.c_str(), file.c_str()) : -1;
    if (written && linked != 0) error = errno;
    ::unlink(pattern.c_str());
    // EEXIST counts as success: another writer's key is in place, and the caller reads that one.
    if (!written || (linked != 0 && error != EEXIST)) Fail(file, std::string("cannot be written: ") + std::strerror(error));
}

} // namespace

ProviderTokenMinter::ProviderTokenMinter() : ProviderTokenMinter(std::filesystem::path()) {}

ProviderTokenMinter::ProviderTokenMinter(std::filesystem::path keyFolder)
    : ProviderTokenMinter(std::move(keyFolder), Options()) {}

ProviderTokenMinter::ProviderTokenMinter(std::filesystem::path keyFolder, Options options)
    : _folder(std::move(keyFolder)), _options(std::move(options)) {}

rt::EcPrivateKey ProviderTokenMinter::LoadOrCreate() const {
    if (_folder.empty()) return rt::EcPrivateKey::Generate();
    const auto file = _folder / kKeyFileName;
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (ec) Fail(file, "cannot be made: the folder cannot be created: " + ec.message());
    // The check merely avoids needless key generation; a race after it is settled by the link in
    // WriteOnce.
    if (!std::filesystem::exists(file, ec)) WriteOnce(file, rt::EcPrivateKey::Generate().Pem());
    // Whoever linked first made the key: read what is in place.
    if (!std::filesystem::is_regular_file(file, ec)) Fail(file, "is not a file");
    // A failed size query is refused as well, through ec.
    if (std::filesystem::file_size(file, ec) > kMaxKeyFileBytes || ec) Fail(file, "is not a key");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) Fail(file, "cannot be read");
    auto key = rt::EcPrivateKey::FromPem(text.str());
    // An unreadable key is reported, not overwritten, since a new key would no longer match tokens
    // or public keys already handed out.
    if (!key) Fail(file, "is not a P-256 private key; it was left as it is (move it away to make a new key)");
    return *key;
}

const rt::EcPrivateKey& ProviderTokenMinter::Key() const {
    std::lock_guard lock(_mutex);
    // The lock spans the load, so concurrent first callers get one key. If loading throws, _key
    // stays empty and the next call tries again.
    if (!_key) _key = LoadOrCreate();
    return *_key;
}

std::string ProviderTokenMinter::PublicKeyPem() const {
    return Key().PublicKey().Pem();
}

std::string ProviderTokenMinter::Mint(const std::string& providerId, const std::string& sub, const std::string& email,
                                      const std::string& name, const std::string& rawNonce) const {
    // The clock can be replaced through the options, which makes iat and exp predictable.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         (_options.Now ? _options.Now() : std::chrono::system_clock::now()).time_since_epoch())
                         .count();
    nlohmann::ordered_json payload = {{"iss", backend::AuthUserStore::ProviderIssuer(providerId)},
                                      {"aud", _options.ProjectId},
                                      {"sub", sub}};
    // Empty optional values leave their claim out instead of writing an empty string.
    if (!email.empty()) payload["email"] = email;
    if (!name.empty()) payload["name"] = name;
    // The token carries the hex SHA-256 of the nonce, so a verifier holding the raw value must
    // hash it before comparing.
    if (!rawNonce.empty()) payload["nonce"] = rt::ToHex(rt::Sha256(rawNonce), false);
    payload["iat"] = now;
    payload["exp"] = now + _options.Lifetime.count();
    const nlohmann::ordered_json header = {{"alg", "ES256"}, {"typ", "JWT"}};
    const std::string input = backend::Base64Url::Encode(header.dump()) + "." + backend::Base64Url::Encode(payload.dump());
    // The signature covers the encoded header and payload exactly as sent, so input must not be
    // rebuilt or reformatted after signing.
    return input + "." + backend::Base64Url::Encode(Key().SignEs256(input));
}

} // namespace platform::signin
