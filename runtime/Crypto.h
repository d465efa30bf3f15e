#pragma once
// Digests and encodings: SHA-1, SHA-256, HMAC-SHA-256, CRC-32, Base64 and its URL-safe form.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

using Bytes = std::vector<std::uint8_t>;

Bytes Sha1(std::string_view data);
Bytes Sha256(std::string_view data);
Bytes HmacSha256(std::string_view key, std::string_view data);
std::uint32_t Crc32(std::string_view data, std::uint32_t seed = 0);

// A SHA-256 digest computed piece by piece: Update with the input in any number of pieces, then Final
// once. Update or Final after Final, and Hash before it, raise InvalidOperationException. Move-only;
// one thread at a time.
class Sha256Computation {
public:
    static constexpr std::size_t kDigestSize = 32;

    Sha256Computation();
    ~Sha256Computation();
    Sha256Computation(Sha256Computation&& other) noexcept;
    Sha256Computation& operator=(Sha256Computation&& other) noexcept;
    Sha256Computation(const Sha256Computation&) = delete;
    Sha256Computation& operator=(const Sha256Computation&) = delete;

    void Update(const void* data, std::size_t size);
    void Update(std::string_view data) { Update(data.data(), data.size()); }
    // Ends the computation and gives the 32-byte digest.
    const Bytes& Final();
    bool IsFinal() const { return _final; }
    // The digest once Final has run.
    const Bytes& Hash() const;

private:
    void* _context = nullptr; // EVP_MD_CTX*
    bool _final = false;
    Bytes _hash;
};

std::string ToHex(const Bytes& bytes, bool upperCase = true);
std::string BytesToString(const Bytes& bytes);

// Standard alphabet with '=' padding.
std::string Base64Encode(std::string_view data);
inline std::string Base64Encode(const Bytes& bytes) { return Base64Encode(BytesToString(bytes)); }
// Accepts the standard and the URL-safe alphabet, with or without padding; nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);
// URL-safe alphabet ('-' and '_'), without padding.
std::string Base64UrlEncode(std::string_view data);

// Constant-time comparison for secrets.
bool FixedTimeEquals(std::string_view a, std::string_view b);

} // namespace rt
