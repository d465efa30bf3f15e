/*
 * Turns bytes into URL-safe Base64 text and back, with OpenSSL's block coder doing the standard
 * alphabet and the characters '+', '/' and '=' translated around it. Encode swaps them after
 * coding; Decode checks and swaps them before, because the OpenSSL coder knows only the standard
 * ones. RandomToken sends random bytes through Encode. No state is kept between calls.
 */
#include "platform/backend/Base64Url.h"

#include "runtime/Exceptions.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace platform::backend {

std::string Base64Url::Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the zero byte
    // EVP_EncodeBlock writes at the end: 5 bytes need 4 * 2 + 1 = 9.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    while (!out.empty() && out.back() == '=') out.pop_back();
    for (char& c : out) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    return out;
}

std::optional<std::string> Base64Url::Decode(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // One character left over carries 6 bits, less than a byte, so no input encodes to such a
    // length.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string standard;
    standard.reserve(text.size() + 3);
    for (char c : text) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
        else if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::nullopt;
        standard.push_back(c);
    }
    // Fills up to a multiple of four: 6 characters get 2, 7 get 1, 8 get none.
    size_t padding = (4 - standard.size() % 4) % 4;
    standard.append(padding, '=');
    std::string out(standard.size() / 4 * 3 + 1, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(standard.data()), static_cast<int>(standard.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

std::string Base64Url::RandomToken(size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw rt::InvalidOperationException("the random generator failed");
    return Encode(raw);
}

} // namespace platform::backend
