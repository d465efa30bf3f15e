#pragma once
// A SHA-256 digest as one text form: upper-case hexadecimal without separators (64 digits for every
// digest computed here). Parsing also takes hexadecimal in any case, with dashes, and the base64url or
// base64 text of 32 bytes, so that digests that arrive in any of those forms compare equal. Immutable;
// any thread.
#include "runtime/Crypto.h"
#include "runtime/TypeName.h"

#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace SharedSDK::Scripts::Hashing {

class Sha256Hash {
public:
    static constexpr int kHASH_NAME_LENGTH = 64;
    static constexpr int kBUFFER_SIZE = 10240;

    // The characters the direct text form may hold: digits, letters of both cases and '-'.
    static const std::set<char>& ValidHashChars();

    // Every '-' removed, the rest upper-cased; neither length nor characters are checked.
    explicit Sha256Hash(std::string_view text);

    const std::string& Value() const { return _value; }

    // The digest of a finalised computation; ArgumentNullException "managed" without one.
    static Sha256Hash Create(const rt::Sha256Computation* managed);
    // The digest of a file's whole content, read in blocks; the file is closed on every path. A missing
    // file raises FileNotFoundException, other open or read failures IOException.
    static Sha256Hash CreateFromFile(const std::filesystem::path& filename);
    // The digest of the bytes from the stream's position to its end; the stream is closed afterwards.
    static Sha256Hash CreateFromStream(std::unique_ptr<std::istream> source);
    static Sha256Hash CreateFromText(std::string_view text);
    static Sha256Hash CreateFromBytes(const rt::Bytes& data);

    // Parses a text that may be a digest. Never raises.
    static bool IsHash(const std::optional<std::string>& maybeHash, std::optional<Sha256Hash>& hash);
    // '-' becomes '+', '_' becomes '/', and '=' pads to a multiple of 4.
    static std::string Base64UrlToBase64(std::string s);

    // Ordinal comparison of the values: negative, zero or positive.
    int CompareTo(const Sha256Hash& other) const;
    // The text is parsed first; a text that is no digest gives -1.
    int CompareTo(const std::optional<std::string>& other) const;
    bool Equals(const Sha256Hash& other) const { return _value == other._value; }
    // Against the unchanged text: lower-case digits of the same digest are not equal.
    bool Equals(const std::optional<std::string>& other) const { return other && *other == _value; }
    std::size_t GetHashCode() const;

    friend bool operator==(const Sha256Hash& a, const Sha256Hash& b) { return a.Equals(b); }

private:
    std::string _value;
};

} // namespace SharedSDK::Scripts::Hashing

template <>
struct std::hash<SharedSDK::Scripts::Hashing::Sha256Hash> {
    std::size_t operator()(const SharedSDK::Scripts::Hashing::Sha256Hash& hash) const noexcept {
        return hash.GetHashCode();
    }
};

RT_TYPE_NAME(SharedSDK::Scripts::Hashing::Sha256Hash, "SharedSDK.Scripts.Hashing.Sha256Hash")
