/*
 * Turns a text prefix and 5-bit groups into checksummed text and back. Both directions lower-case
 * the prefix, expand it into small numbers, append the data and run one polynomial checksum over
 * the result: the encoder derives six groups from it, the decoder requires it to come out as 1.
 * Bytes are regrouped from 8 to 5 bits before encoding, while decoding hands back 5-bit groups for
 * its caller to regroup. Malformed text gives an empty optional, not an exception.
 */
#include "runtime/Bech32.h"

#include <cctype>
#include <cstring>

namespace rt {

namespace {
constexpr const char* kAlphabet = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
constexpr std::size_t kChecksumLength = 6;

// The checksum state is 30 bits wide. Each step shifts in one 5-bit value, and each set bit among
// the five pushed out at the top XORs in its own generator word, so order matters as well as
// content.
std::uint32_t PolyMod(const std::vector<std::uint8_t>& values) {
    static constexpr std::uint32_t kGenerator[] = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd, 0x2a1462b3};
    std::uint32_t chk = 1;
    for (auto value : values) {
        const std::uint32_t top = chk >> 25;
        chk = ((chk & 0x1ffffff) << 5) ^ value;
        for (int i = 0; i < 5; ++i)
            if ((top >> i) & 1) chk ^= kGenerator[i];
    }
    return chk;
}

// High bits of every character, a zero, then the low five bits: "a" (97) becomes 3, 0, 1. The
// prefix is thus covered by the checksum although its characters need not be in the alphabet.
std::vector<std::uint8_t> ExpandHrp(std::string_view hrp) {
    std::vector<std::uint8_t> out;
    out.reserve(hrp.size() * 2 + 1);
    for (char c : hrp) out.push_back(static_cast<std::uint8_t>(static_cast<unsigned char>(c) >> 5));
    out.push_back(0);
    for (char c : hrp) out.push_back(static_cast<std::uint8_t>(static_cast<unsigned char>(c) & 31));
    return out;
}
} // namespace

std::optional<Bech32::Decoded> Bech32::Decode(std::string_view text, std::size_t maxLength) {
    if (maxLength != 0 && text.size() > maxLength) return std::nullopt;
    bool lower = false, upper = false;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 33 || u > 126) return std::nullopt;
        lower |= std::islower(u) != 0;
        upper |= std::isupper(u) != 0;
    }
    if (lower && upper) return std::nullopt;
    // The last '1' is the separator: a prefix may contain '1' itself, but the data alphabet has
    // none.
    const auto separator = text.rfind('1');
    if (separator == std::string_view::npos || separator == 0 || text.size() - separator - 1 < kChecksumLength)
        return std::nullopt;
    Decoded decoded;
    for (char c : text.substr(0, separator))
        decoded.hrp += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::uint8_t> values;
    for (char c : text.substr(separator + 1)) {
        const char* at = std::strchr(kAlphabet, std::tolower(static_cast<unsigned char>(c)));
        if (at == nullptr || *at == '\0') return std::nullopt;
        values.push_back(static_cast<std::uint8_t>(at - kAlphabet));
    }
    // The lower-case prefix goes in, so all-upper-case text verifies against the same checksum.
    auto all = ExpandHrp(decoded.hrp);
    all.insert(all.end(), values.begin(), values.end());
    if (PolyMod(all) != 1) return std::nullopt;
    decoded.data.assign(values.begin(), values.end() - kChecksumLength);
    return decoded;
}

std::string Bech32::Encode(std::string_view hrp, const std::vector<std::uint8_t>& data) {
    std::string lowerHrp;
    for (char c : hrp) lowerHrp += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto all = ExpandHrp(lowerHrp);
    all.insert(all.end(), data.begin(), data.end());
    // Six zero groups hold the checksum's place. Writing the remainder XOR 1 there makes the
    // decoder's pass over the whole text end at 1.
    all.insert(all.end(), kChecksumLength, 0);
    const std::uint32_t mod = PolyMod(all) ^ 1;
    std::string out = lowerHrp + '1';
    for (auto value : data) out += kAlphabet[value & 31];
    // Most significant group first: the shifts run 25, 20, down to 0.
    for (std::size_t i = 0; i < kChecksumLength; ++i) out += kAlphabet[(mod >> (5 * (5 - i))) & 31];
    return out;
}

std::string Bech32::EncodeBytes(std::string_view hrp, std::string_view bytes, bool upperCase) {
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    // Dereferencing is sound here: a byte always fits in 8 bits and padding is on, so neither
    // refusal in ConvertBits can occur.
    auto text = Encode(hrp, *ConvertBits(data, 8, 5, true));
    // Upper-casing comes last because the checksum is made over the lower-case prefix.
    if (upperCase)
        for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::optional<std::vector<std::uint8_t>> Bech32::ConvertBits(const std::vector<std::uint8_t>& in, int from, int to,
                                                             bool pad) {
    std::uint32_t acc = 0;
    int bits = 0;
    const std::uint32_t maxValue = (1u << to) - 1;
    std::vector<std::uint8_t> out;
    for (auto value : in) {
        if ((value >> from) != 0) return std::nullopt;
        // Bits already emitted stay in acc and drift off the top; the mask hides them. Byte 255
        // from 8 to 5 emits 31 and leaves three bits, which padding turns into 28.
        acc = (acc << from) | value;
        bits += from;
        while (bits >= to) {
            bits -= to;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & maxValue));
        }
    }
    // Without padding, a whole unused input group or a nonzero leftover is refused. Groups 31, 28
    // give back 255 with two zero bits left, which passes.
    if (pad) {
        if (bits > 0) out.push_back(static_cast<std::uint8_t>((acc << (to - bits)) & maxValue));
    } else if (bits >= from || ((acc << (to - bits)) & maxValue) != 0) {
        return std::nullopt;
    }
    return out;
}

} // namespace rt
