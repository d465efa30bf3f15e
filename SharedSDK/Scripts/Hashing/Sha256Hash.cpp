/*
 * Computes SHA-256 digests from text, bytes, streams and files, and recognises digests that arrive
 * as text. Files go through the stream path, and every factory ends in Create, which turns the
 * finished computation into upper-case hexadecimal. Parsing tries the 64-character form first and
 * base64 second, and both end in the same constructor, so equality, order and hash code can work
 * on the stored string alone.
 */
#include "SharedSDK/Scripts/Hashing/Sha256Hash.h"

#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

namespace SharedSDK::Scripts::Hashing {

namespace {

// Standard base64 only: the standard alphabet, a length that is a multiple of 4, at most two '=' and
// only at the end. Anything else is no base64 text.
std::optional<rt::Bytes> DecodeStandardBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // Only trailing '=' count as padding. One in the middle stays in the text and is refused by
    // the loop below as a character outside the alphabet.
    size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) return std::nullopt;
    rt::Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text.substr(0, text.size() - padding)) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        // At most 7 bits wait between characters, so one more character completes at most one
        // byte. 43 characters carry 258 bits, which give 32 bytes, and the 2 bits left over are
        // dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// An empty text passes, so callers check the length themselves.
bool AllValid(std::string_view text) {
    const auto& valid = Sha256Hash::ValidHashChars();
    for (char c : text)
        if (!valid.count(c)) return false;
    return true;
}

} // namespace

const std::set<char>& Sha256Hash::ValidHashChars() {
    static const std::set<char> chars = [] {
        const std::string_view all = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-";
        return std::set<char>(all.begin(), all.end());
    }();
    return chars;
}

Sha256Hash::Sha256Hash(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != '-') kept += c;
    _value = rt::ToUpperInvariant(kept);
}

Sha256Hash Sha256Hash::Create(const rt::Sha256Computation* managed) {
    if (!managed) throw rt::ArgumentNullException("managed");
    return Sha256Hash(rt::ToHex(managed->Hash(), true));
}

Sha256Hash Sha256Hash::CreateFromFile(const std::filesystem::path& filename) {
    auto file = std::make_unique<std::ifstream>();
    // Cleared so that a failed open which sets no errno is reported as "unknown error" and not
    // with the code of an earlier call.
    errno = 0;
    file->open(filename, std::ios::binary | std::ios::in);
    if (!file->is_open()) {
        int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw rt::FileNotFoundException("Could not find file '" + filename.string() + "'.", filename.string());
        if (error == EACCES || error == EPERM)
            throw rt::IOException("Access to the path '" + filename.string() + "' is denied.");
        throw rt::IOException("Cannot open '" + filename.string() + "': " +
                              (error ? std::strerror(error) : "unknown error"));
    }
    // The stream owns the file: it is closed when hashing ends, however it ends.
    return CreateFromStream(std::move(file));
}

Sha256Hash Sha256Hash::CreateFromStream(std::unique_ptr<std::istream> source) {
    if (!source) throw rt::ArgumentNullException("source");
    rt::Sha256Computation computation;
    std::vector<char> block(kBUFFER_SIZE);
    for (;;) {
        source->read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last block is usually short and sets the fail bit together with end-of-file, so the
        // count decides and not the stream state. With 25000 bytes the reads give 10240, 10240,
        // 4520 and then 0, which ends the loop.
        std::streamsize got = source->gcount();
        if (source->bad()) throw rt::IOException("The stream could not be read.");
        if (got <= 0) break;
        computation.Update(block.data(), static_cast<size_t>(got));
    }
    source.reset();
    computation.Final();
    return Create(&computation);
}

Sha256Hash Sha256Hash::CreateFromText(std::string_view text) {
    rt::Sha256Computation computation;
    computation.Update(text);
    computation.Final();
    return Create(&computation);
}

Sha256Hash Sha256Hash::CreateFromBytes(const rt::Bytes& data) {
    rt::Sha256Computation computation;
    computation.Update(data.data(), data.size());
    computation.Final();
    return Create(&computation);
}

bool Sha256Hash::IsHash(const std::optional<std::string>& maybeHash, std::optional<Sha256Hash>& hash) {
    // Emptied before any check, so a refused text never leaves the caller's earlier value in
    // place.
    hash.reset();
    if (!maybeHash || maybeHash->empty()) return false;
    const std::string& text = *maybeHash;
    // The two forms cannot be confused: 32 bytes in base64 take 43 characters, or 44 with padding,
    // never 64. Dashes count towards the 64 here, and the constructor then removes them.
    if (text.size() == static_cast<size_t>(kHASH_NAME_LENGTH) && AllValid(text)) {
        hash.emplace(text);
        return true;
    }
    try {
        auto bytes = DecodeStandardBase64(Base64UrlToBase64(text));
        if (!bytes) return false;
        std::string hex = rt::ToHex(*bytes, true);
        // Exactly 32 bytes give 64 digits; 31 bytes give 62 and are refused.
        if (hex.size() != static_cast<size_t>(kHASH_NAME_LENGTH)) return false;
        if (!AllValid(hex)) return false;
        hash.emplace(hex);
        return true;
    } catch (...) {
        return false;
    }
}

std::string Sha256Hash::Base64UrlToBase64(std::string s) {
    for (auto& c : s) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
    }
    // The outer remainder turns a padding of 4 into 0 when the length already fits. A length of 43
    // gets one '=', and 41 gets three, which the decoder refuses.
    s.append((4 - s.size() % 4) % 4, '=');
    return s;
}

int Sha256Hash::CompareTo(const Sha256Hash& other) const {
    // string::compare promises only a sign, so the result is reduced to -1, 0 or 1.
    int order = _value.compare(other._value);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int Sha256Hash::CompareTo(const std::optional<std::string>& other) const {
    std::optional<Sha256Hash> parsed;
    if (!IsHash(other, parsed)) return -1;
    return CompareTo(*parsed);
}

std::size_t Sha256Hash::GetHashCode() const { return std::hash<std::string>{}(_value); }

} // namespace SharedSDK::Scripts::Hashing
