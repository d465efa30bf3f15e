/*
 * Computes digests and HMACs through OpenSSL and CRCs through zlib, and turns bytes into hex or
 * Base64 text and back. The one-shot digests share one helper, while the piecewise computation
 * keeps an OpenSSL context between calls: Update feeds it, Final ends it and stores the digest,
 * and Hash returns that stored value. Library failures and calls out of order raise exceptions,
 * but undecodable Base64 gives an empty optional.
 */
#include "runtime/Crypto.h"

#include "runtime/Exceptions.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <stdexcept>

namespace rt {
namespace {

// The buffer starts at the largest size OpenSSL can write and is cut to the reported length: 20
// bytes for SHA-1, 32 for SHA-256.
Bytes Digest(const EVP_MD* md, std::string_view data) {
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1)
        throw std::runtime_error("digest failed");
    out.resize(length);
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character of either alphabet to its six-bit value, so 'b' gives 1 + 26 = 27. Everything
// else gives -1, including '=', which the caller strips from the end beforehand.
int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

} // namespace

Bytes Sha1(std::string_view data) { return Digest(EVP_sha1(), data); }
Bytes Sha256(std::string_view data) { return Digest(EVP_sha256(), data); }

Sha256Computation::Sha256Computation() {
    auto* context = EVP_MD_CTX_new();
    if (!context || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
        // The destructor does not run for an object whose constructor throws, so the context is
        // freed here; freeing null does nothing.
        EVP_MD_CTX_free(context);
        throw InvalidOperationException("The SHA-256 computation could not be started.");
    }
    _context = context;
}

Sha256Computation::~Sha256Computation() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(_context)); }

Sha256Computation::Sha256Computation(Sha256Computation&& other) noexcept
    : _context(other._context), _final(other._final), _hash(std::move(other._hash)) {
    // Leaves one owner of the context; otherwise both destructors would free it.
    other._context = nullptr;
    other._final = true; // a moved-from computation takes no more input
}

Sha256Computation& Sha256Computation::operator=(Sha256Computation&& other) noexcept {
    // Without this check, self-assignment would free the context and then go on holding it.
    if (this != &other) {
        EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(_context));
        _context = other._context;
        _final = other._final;
        _hash = std::move(other._hash);
        other._context = nullptr;
        other._final = true;
    }
    return *this;
}

void Sha256Computation::Update(const void* data, std::size_t size) {
    if (_final || !_context) throw InvalidOperationException("The SHA-256 computation has already been finalised.");
    // Comes after the state check, so even an empty piece is refused once the computation is
    // final.
    if (size == 0) return;
    if (EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(_context), data, size) != 1)
        throw InvalidOperationException("The SHA-256 computation failed.");
}

const Bytes& Sha256Computation::Final() {
    if (_final || !_context) throw InvalidOperationException("The SHA-256 computation has already been finalised.");
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(_context), out.data(), &length) != 1)
        throw InvalidOperationException("The SHA-256 computation failed.");
    out.resize(length);
    _hash = std::move(out);
    _final = true;
    // The reference points into this object, so it lasts only until the object is destroyed, moved
    // from or assigned to.
    return _hash;
}

const Bytes& Sha256Computation::Hash() const {
    // The flag alone is not enough: a moved-from object is marked final but holds no digest.
    if (!_final || _hash.empty()) throw InvalidOperationException("The SHA-256 computation has not been finalised.");
    return _hash;
}

Bytes HmacSha256(std::string_view key, std::string_view data) {
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(), &length))
        throw std::runtime_error("hmac failed");
    out.resize(length);
    return out;
}

// The seed is the CRC of the data that came before, so a long input can be summed in parts by
// passing each result to the next call.
std::uint32_t Crc32(std::string_view data, std::uint32_t seed) {
    return static_cast<std::uint32_t>(
        crc32(seed, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string ToHex(const Bytes& bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        // High half first: 0x2F becomes '2', then 'F'.
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

std::string BytesToString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string Base64Encode(std::string_view data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        // The casts stop a signed char such as 0xFB from being sign-extended over the higher bits.
        // "foo" packs to 0x666F6F, which splits into 25, 38, 61 and 47, giving "Zm9v".
        std::uint32_t n = (std::uint8_t(data[i]) << 16) | (std::uint8_t(data[i + 1]) << 8) | std::uint8_t(data[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One byte left over: its 8 bits are filled up with four zero bits to make two characters, so
    // "f" gives 25 and 32, "Zg==".
    if (i + 1 == data.size()) {
        std::uint32_t n = std::uint8_t(data[i]) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        // Two bytes left over: 16 bits and two zero bits make three characters, so "fo" gives
        // "Zm8=".
        std::uint32_t n = (std::uint8_t(data[i]) << 16) | (std::uint8_t(data[i + 1]) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // Tested once the padding is off: a lone last character carries six bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v = DecodeChar(c);
        if (v < 0) return std::nullopt;
        // Old bits are never cleared; they shift out at the top, and the mask below picks the
        // byte. Over four characters the unread count goes 6, 12 to 4, 10 to 2, 8 to 0, giving
        // three bytes.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

std::string Base64UrlEncode(std::string_view data) {
    auto out = Base64Encode(data);
    while (!out.empty() && out.back() == '=') out.pop_back();
    for (auto& c : out) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    return out;
}

bool FixedTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered with OR and the loop always runs to the end, so the time taken does
    // not show where the first mismatch lies. Different lengths do return early.
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace rt
