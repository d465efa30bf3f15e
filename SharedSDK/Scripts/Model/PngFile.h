#pragma once
// A PNG image as its list of chunks, so that text entries ("tEXt" and "iTXt") can be listed and "tEXt"
// entries added or replaced without decoding pixels. Chunks keep their length and CRC fields exactly as
// stored, so a file read and written again unchanged comes out byte for byte the same; CRCs are not
// verified on reading.
//
//   auto png = PngFile::CreateFromEncoded(bytes);
//   png.AddOrUpdateKeyword("Author", "Tessary");
//   rt::Bytes out = png.GetBytes();
//
// Every failure is an exception to the caller (InvalidOperationException for a malformed file,
// EndOfStreamException for data that ends inside a length or CRC field); nothing is logged.
#include "runtime/Crypto.h"
#include "runtime/TypeName.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SharedSDK::Scripts::Model {

class PngFile {
public:
    static constexpr std::array<std::uint8_t, 8> MagicNumber = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::string_view kSIMPLE_UNCOMPRESSED = "tEXt";
    static constexpr std::string_view kUTF8_WITH_COMPRESSION = "iTXt";
    static constexpr std::array<std::string_view, 2> TextChunkTypes = {kSIMPLE_UNCOMPRESSED, kUTF8_WITH_COMPRESSION};

    // Reads bytes front to back; reading past the end raises rt::EndOfStreamException, except where a
    // reader asks for "up to" a count.
    class Reader {
    public:
        explicit Reader(std::span<const std::uint8_t> data) : _data(data) {}
        size_t Position() const { return _position; }
        size_t Remaining() const { return _data.size() - _position; }
        bool AtEnd() const { return _position >= _data.size(); }
        std::uint8_t ReadByte();
        // Four bytes in file order, as a little-endian number (how the fields are held).
        std::uint32_t ReadUInt32();
        // Up to count bytes: fewer when the data ends first.
        std::vector<std::uint8_t> ReadUpTo(size_t count);

    private:
        std::span<const std::uint8_t> _data;
        size_t _position = 0;
    };

    class PngChunk {
    public:
        PngChunk(std::string chunkType, std::uint32_t rawLength, std::vector<std::uint8_t> rawData, std::uint32_t rawCrc)
            : _chunkType(std::move(chunkType)), _rawLength(rawLength), _rawData(std::move(rawData)), _rawCrc(rawCrc) {}

        const std::string& ChunkType() const { return _chunkType; }
        // The length field as stored (its four bytes in file order); the data length is its big-endian value.
        std::uint32_t RawLength() const { return _rawLength; }
        const std::vector<std::uint8_t>& RawData() const { return _rawData; }
        // The CRC field as stored (its four bytes in file order).
        std::uint32_t RawCrc() const { return _rawCrc; }

        // A chunk whose CRC is computed from its type and data.
        static PngChunk Create(std::uint32_t rawLength, std::string type, std::vector<std::uint8_t> rawData);
        // The CRC-32 of the type's characters (one byte each) followed by the data, in stored form.
        static std::uint32_t ComputeCrc(std::string_view chunkType, std::span<const std::uint8_t> data);
        // Reads one chunk at the reader's position into chunk; true when the reader is still before the
        // end of the data and the chunk is not "IEND" (in any letter case). A length over 2^31 - 1 raises
        // "malformed PNG"; the data field never takes more than the bytes that remain.
        static bool Read(Reader& reader, std::optional<PngChunk>& chunk);

    private:
        std::string _chunkType;
        std::uint32_t _rawLength;
        std::vector<std::uint8_t> _rawData;
        std::uint32_t _rawCrc;
    };

    explicit PngFile(std::vector<PngChunk> chunks) : _chunks(std::move(chunks)) {}

    // Parses an encoded PNG: "file is not a png", "malformed PNG header" (first chunk not "IHDR"),
    // "malformed PNG end chunk" (last chunk not "IEND"), "malformed PNG" (fewer than 3 chunks).
    static PngFile CreateFromEncoded(std::span<const std::uint8_t> encodedData);
    static PngFile CreateFromEncoded(std::string_view encodedData);

    // One (keyword, text) pair per "tEXt" or "iTXt" chunk, in chunk order. A compressed "iTXt" text
    // raises "have compression enabled for a text section, no support for that currently".
    std::vector<std::pair<std::string, std::string>> GetKeywords() const;
    // Stores a "tEXt" entry directly after the first chunk, replacing the first earlier "tEXt" chunk
    // with the same keyword. An absent text raises ArgumentNullException("text"); a keyword of 80
    // characters or more, with a double space, a leading or trailing space or a character outside
    // Latin-1 (32-126, 161-255) raises InvalidOperationException and changes nothing.
    void AddOrUpdateKeyword(std::string_view keyword, const std::optional<std::string>& text);
    // The signature followed by every chunk written from its stored fields.
    rt::Bytes GetBytes() const;

    const std::vector<PngChunk>& Chunks() const { return _chunks; }

private:
    std::vector<PngChunk> _chunks;
};

} // namespace SharedSDK::Scripts::Model

RT_TYPE_NAME(SharedSDK::Scripts::Model::PngFile, "SharedSDK.Scripts.Model.PngFile")
