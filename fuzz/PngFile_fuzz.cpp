// Outside bytes through the PNG chunk reader and the text-entry reader: every input either parses or
// fails with one of the reader's own exceptions; nothing else may happen (no crash, no other failure,
// no read outside the input).
#include "SharedSDK/Scripts/Model/PngFile.h"
#include "runtime/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using SharedSDK::Scripts::Model::PngFile;
    try {
        auto png = PngFile::CreateFromEncoded(std::span<const std::uint8_t>(data, size));
        // What was parsed is written from the bytes that were read, never more.
        auto bytes = png.GetBytes();
        if (bytes.size() > size) __builtin_trap();
        png.GetKeywords();
        png.AddOrUpdateKeyword("Comment", "fuzz");
        PngFile::CreateFromEncoded(png.GetBytes()).GetKeywords();
    } catch (const rt::InvalidOperationException&) {
    } catch (const rt::EndOfStreamException&) {
    }
    return 0;
}
