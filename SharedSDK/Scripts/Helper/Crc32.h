#pragma once
// The standard CRC-32 (reflected polynomial 0xEDB88320, register and result inverted) that PNG chunks
// and zlib streams carry. The runtime's rt::Crc32 computes it; this class adds the conversion of a
// sequence of values to bytes.
//
//   Crc32 crc;
//   std::uint32_t value = crc.Get(std::vector<int>{0x74, 0x45}); // each value must fit a byte
#include "runtime/Crypto.h"
#include "runtime/Exceptions.h"
#include "runtime/TypeName.h"

#include <charconv>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

namespace SharedSDK::Scripts::Helper {

class Crc32 {
public:
    // The generator of the standard table-driven form.
    static constexpr std::uint32_t s_generator = 0xEDB88320u;

    // The CRC-32 of the values, each converted to a byte: characters and bytes as they are, integers
    // from 0 to 255, and texts holding such a number. Any other value raises
    // rt::Exception("Could not read the stream out as bytes.") with the conversion failure inside.
    template <class Range>
    std::uint32_t Get(const Range& sequence) const {
        std::string bytes;
        try {
            for (const auto& value : sequence) bytes += static_cast<char>(ToByte(value));
        } catch (const rt::Exception&) {
            throw rt::Exception("Could not read the stream out as bytes.", std::current_exception());
        }
        return rt::Crc32(bytes);
    }

private:
    template <class T>
    static std::uint8_t ToByte(const T& value) {
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<V, char> || std::is_same_v<V, unsigned char> || std::is_same_v<V, std::byte>) {
            return static_cast<std::uint8_t>(value);
        } else if constexpr (std::is_same_v<V, bool>) {
            return value ? 1 : 0;
        } else if constexpr (std::is_integral_v<V>) {
            if (value < 0 || static_cast<std::uintmax_t>(value) > 255)
                throw rt::OverflowException("Value was either too large or too small for an unsigned byte.");
            return static_cast<std::uint8_t>(value);
        } else {
            static_assert(std::is_convertible_v<const V&, std::string_view>, "a value must convert to a byte");
            return ParseByte(std::string_view(value));
        }
    }
    static std::uint8_t ParseByte(std::string_view text);
};

} // namespace SharedSDK::Scripts::Helper

RT_TYPE_NAME(SharedSDK::Scripts::Helper::Crc32, "SharedSDK.Scripts.Helper.Crc32")
