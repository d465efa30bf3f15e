/*
 * Splits a PNG into chunks, reads text entries out of them and writes the chunks back.
 * CreateFromEncoded checks the signature and lets PngChunk::Read take length, type, data and CRC
 * from one Reader until the end chunk or the end of the data, and only then checks the chunk
 * order. Length and CRC stay in stored form, with the first file byte lowest, so SwapBytes is
 * needed wherever their numeric value is used or produced. Text is decoded anew from the chunk
 * data on each request; nothing is cached.
 */
#include "SharedSDK/Scripts/Model/PngFile.h"

#include "SharedSDK/Scripts/Helper/Crc32.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <algorithm>
#include <bit>

namespace SharedSDK::Scripts::Model {

namespace {

// Serves two purposes: reading stops a keyword after 80 characters, while CheckKeyword refuses 80,
// so the longest keyword written has 79.
constexpr size_t kMaxKeywordChars = 80;
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

// Its own inverse, so it converts in both directions. The file bytes 00 00 00 0D are held as
// 0x0D000000, and swapping gives 13.
std::uint32_t SwapBytes(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// The data length of a chunk: its stored length field read big-endian.
std::uint32_t DataLength(std::uint32_t rawLength) { return SwapBytes(rawLength); }

// The mirror of Reader::ReadUInt32: lowest byte first, so 0x0D000000 goes out as 00 00 00 0D, in
// file order again.
void AppendRaw(rt::Bytes& out, std::uint32_t raw) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
}

// Characters of a chunk's data, decoded one at a time as UTF-8.
class TextCursor {
public:
    // Only a view is kept, so the data must outlive the cursor.
    explicit TextCursor(const std::vector<std::uint8_t>& data)
        : _data(reinterpret_cast<const char*>(data.data()), data.size()) {}

    bool AtEnd() const { return _pos >= _data.size(); }
    std::uint8_t ReadByte() {
        if (AtEnd()) throw rt::EndOfStreamException();
        return static_cast<std::uint8_t>(_data[_pos++]);
    }
    // A string ended by a 0 character (consumed), by maxChars characters when given, or by the end of
    // the data. count receives the number of characters read.
    std::string ReadString(std::optional<size_t> maxChars = std::nullopt, size_t* count = nullptr) {
        std::string out;
        size_t chars = 0;
        // The limit is tested before the next character is decoded, so nothing beyond maxChars is
        // consumed.
        while (!AtEnd() && (!maxChars || chars < *maxChars)) {
            char32_t c = rt::DecodeUtf8(_data, _pos);
            // Leaves before the count goes up, so the ending 0 is consumed but not counted.
            if (c == 0) break;
            rt::AppendUtf8(out, c);
            ++chars;
        }
        if (count) *count = chars;
        return out;
    }
    // Up to count characters, fewer when the data ends first.
    std::string ReadChars(long long count) {
        std::string out;
        // A zero or negative count reads nothing and gives an empty string.
        for (long long i = 0; i < count && !AtEnd(); ++i) rt::AppendUtf8(out, rt::DecodeUtf8(_data, _pos));
        return out;
    }

private:
    std::string_view _data;
    size_t _pos = 0;
};

// An empty chunk gives two empty strings instead of a failure, unlike ReadInternationalText.
std::pair<std::string, std::string> ReadSimpleText(const PngFile::PngChunk& chunk) {
    if (chunk.RawLength() == 0) return {};
    TextCursor cursor(chunk.RawData());
    size_t keywordChars = 0;
    std::string keyword = cursor.ReadString(kMaxKeywordChars, &keywordChars);
    // What remains after the keyword and its 0 byte: "Author", 0, "Ann" is 10 bytes, so 10 - 6 - 1
    // = 3. Without a 0 byte "abc" gives 3 - 3 - 1 = -1 and an empty text. The difference mixes
    // bytes with characters, so for multi-byte characters it can exceed what is left, and
    // ReadChars then stops at the end of the data.
    long long textChars = static_cast<long long>(DataLength(chunk.RawLength())) - static_cast<long long>(keywordChars) - 1;
    return {std::move(keyword), cursor.ReadChars(textChars)};
}

std::pair<std::string, std::string> ReadInternationalText(const PngFile::PngChunk& chunk) {
    if (chunk.RawLength() == 0) throw rt::InvalidOperationException("malformed PNG: empty iTXt chunk");
    TextCursor cursor(chunk.RawData());
    std::string keyword = cursor.ReadString(kMaxKeywordChars);
    // This byte is the compression flag. Data that ends right after the keyword fails here with
    // EndOfStreamException, whereas the strings further on may be cut short and come back empty.
    if (cursor.ReadByte() != 0)
        throw rt::InvalidOperationException("have compression enabled for a text section, no support for that currently");
    cursor.ReadByte();   // compression method
    cursor.ReadString(); // language tag
    cursor.ReadString(); // translated keyword
    return {std::move(keyword), cursor.ReadString()};
}

// The order of the checks decides which message a keyword with several problems gets. An empty
// keyword passes them all.
void CheckKeyword(std::string_view keyword) {
    // Counts UTF-16 units, not bytes: 79 two-byte characters such as U+00E9 still fit.
    if (rt::Utf16Length(keyword) >= kMaxKeywordChars)
        throw rt::InvalidOperationException("keyword max length of 80 chars");
    if (keyword.find("  ") != std::string_view::npos)
        throw rt::InvalidOperationException("keyword cannot include a double space");
    if (!keyword.empty() && (keyword.front() == ' ' || keyword.back() == ' '))
        throw rt::InvalidOperationException("keyword cannot start or end with a space");
    for (size_t pos = 0; pos < keyword.size();) {
        char32_t c = rt::DecodeUtf8(keyword, pos);
        // Refuses control characters, 127 and the range up to 160, so a no-break space (160) fails
        // while U+00E9 (233) passes.
        if (!((c >= 32 && c <= 126) || (c >= 161 && c <= 255)))
            throw rt::InvalidOperationException("only latin-1 char set allowed");
    }
}

} // namespace

// --- Reader -------------------------------------------------------------------------------------------

std::uint8_t PngFile::Reader::ReadByte() {
    if (AtEnd()) throw rt::EndOfStreamException();
    return _data[_position++];
}

std::uint32_t PngFile::Reader::ReadUInt32() {
    if (Remaining() < 4) {
        // A field cut short uses up the rest of the data before the exception, so the reader is
        // then at its end.
        _position = _data.size();
        throw rt::EndOfStreamException();
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(_data[_position++]) << (8 * i);
    return value;
}

std::vector<std::uint8_t> PngFile::Reader::ReadUpTo(size_t count) {
    // Clamping to what remains keeps both iterators inside the data, whatever count the caller
    // took from a file.
    size_t n = std::min(count, Remaining());
    std::vector<std::uint8_t> out(_data.begin() + static_cast<std::ptrdiff_t>(_position),
                                  _data.begin() + static_cast<std::ptrdiff_t>(_position + n));
    _position += n;
    return out;
}

// --- PngChunk -----------------------------------------------------------------------------------------

std::uint32_t PngFile::PngChunk::ComputeCrc(std::string_view chunkType, std::span<const std::uint8_t> data) {
    std::string bytes(chunkType);
    bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
    // Swapped into stored form: a CRC of 0x12345678 becomes 0x78563412, which AppendRaw writes as
    // 12 34 56 78.
    return SwapBytes(Helper::Crc32().Get(bytes));
}

PngFile::PngChunk PngFile::PngChunk::Create(std::uint32_t rawLength, std::string type, std::vector<std::uint8_t> rawData) {
    // Must come before the moves below, which empty type and rawData.
    std::uint32_t crc = ComputeCrc(type, rawData);
    return PngChunk(std::move(type), rawLength, std::move(rawData), crc);
}

bool PngFile::PngChunk::Read(Reader& reader, std::optional<PngChunk>& chunk) {
    std::uint32_t rawLength = reader.ReadUInt32();
    // A length field is outside input: it never sizes a buffer beyond the bytes that are there.
    std::uint32_t length = DataLength(rawLength);
    if (length > kMaxChunkLength) throw rt::InvalidOperationException("malformed PNG");
    auto typeBytes = reader.ReadUpTo(4);
    std::string type(typeBytes.begin(), typeBytes.end());
    // A short read is not reported here. It leaves the reader at the end, so the CRC read that
    // follows throws EndOfStreamException; a type cut short ends the same way.
    auto data = reader.ReadUpTo(length);
    std::uint32_t rawCrc = reader.ReadUInt32();
    // Any letter case stops the reading, but CreateFromEncoded accepts the exact "IEND" alone, so
    // "iend" ends as a malformed end chunk.
    bool isEnd = rt::ToUpperInvariant(type) == "IEND";
    chunk.emplace(std::move(type), rawLength, std::move(data), rawCrc);
    return !reader.AtEnd() && !isEnd;
}

// --- PngFile ------------------------------------------------------------------------------------------

PngFile PngFile::CreateFromEncoded(std::string_view encodedData) {
    return CreateFromEncoded(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(encodedData.data()), encodedData.size()));
}

PngFile PngFile::CreateFromEncoded(std::span<const std::uint8_t> encodedData) {
    Reader reader(encodedData);
    auto signature = reader.ReadUpTo(MagicNumber.size());
    // Compares just the bytes that are there, so empty input or a correct but shortened signature
    // passes and then fails in the first chunk read with EndOfStreamException.
    for (size_t i = 0; i < signature.size(); ++i)
        if (signature[i] != MagicNumber[i]) throw rt::InvalidOperationException("file is not a png");

    std::vector<PngChunk> chunks;
    std::optional<PngChunk> chunk;
    bool more = true;
    // At least one chunk is read or an exception leaves the function, so front() and back() below
    // have an element.
    while (more) {
        more = PngChunk::Read(reader, chunk);
        chunks.push_back(std::move(*chunk));
    }
    if (chunks.front().ChunkType() != "IHDR") throw rt::InvalidOperationException("malformed PNG header");
    if (chunks.back().ChunkType() != "IEND") throw rt::InvalidOperationException("malformed PNG end chunk");
    if (chunks.size() < 3) throw rt::InvalidOperationException("malformed PNG");
    return PngFile(std::move(chunks));
}

// One damaged text chunk makes the whole call throw; no partial list is returned.
std::vector<std::pair<std::string, std::string>> PngFile::GetKeywords() const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& chunk : _chunks) {
        if (chunk.ChunkType() == kSIMPLE_UNCOMPRESSED) entries.push_back(ReadSimpleText(chunk));
        else if (chunk.ChunkType() == kUTF8_WITH_COMPRESSION) entries.push_back(ReadInternationalText(chunk));
    }
    return entries;
}

void PngFile::AddOrUpdateKeyword(std::string_view keyword, const std::optional<std::string>& text) {
    if (!text) throw rt::ArgumentNullException("text");
    CheckKeyword(keyword);

    // The checks above come before this first change, so a refused call leaves the chunks as they
    // were. An "iTXt" entry with the same keyword is not touched.
    auto same = std::find_if(_chunks.begin(), _chunks.end(), [&](const PngChunk& chunk) {
        return chunk.ChunkType() == kSIMPLE_UNCOMPRESSED && ReadSimpleText(chunk).first == keyword;
    });
    if (same != _chunks.end()) _chunks.erase(same);

    std::vector<std::uint8_t> data(keyword.begin(), keyword.end());
    data.push_back(0);
    data.insert(data.end(), text->begin(), text->end());
    // Taken before data is moved into the call below, where its size could no longer be relied on.
    // "Title", 0, "second" gives 12, stored as 0x0C000000.
    auto length = static_cast<std::uint32_t>(data.size());
    auto chunk = PngChunk::Create(SwapBytes(length), std::string(kSIMPLE_UNCOMPRESSED), std::move(data));
    // Position 1 is right behind the header chunk. The minimum covers a PngFile constructed with
    // no chunks, where the entry becomes the first.
    _chunks.insert(_chunks.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(1, _chunks.size())), std::move(chunk));
}

rt::Bytes PngFile::GetBytes() const {
    rt::Bytes out(MagicNumber.begin(), MagicNumber.end());
    for (const auto& chunk : _chunks) {
        AppendRaw(out, chunk.RawLength());
        out.insert(out.end(), chunk.ChunkType().begin(), chunk.ChunkType().end());
        out.insert(out.end(), chunk.RawData().begin(), chunk.RawData().end());
        AppendRaw(out, chunk.RawCrc());
    }
    return out;
}

} // namespace SharedSDK::Scripts::Model
