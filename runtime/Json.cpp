#include "runtime/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rt {

std::string JsonReadError::ToString() const {
    return path.empty() ? message : message + " at '" + path + "'";
}

namespace detail {
namespace {

// Where the parser is: one entry per open array or object.
struct Frame {
    bool isArray = false;
    size_t index = 0;
    std::string key;
};

std::string PathOf(const std::vector<Frame>& frames) {
    std::string path;
    for (const auto& frame : frames) {
        if (frame.isArray) {
            path += "[" + std::to_string(frame.index) + "]";
        } else if (!frame.key.empty()) {
            if (!path.empty()) path += '.';
            path += frame.key;
        }
    }
    return path;
}

struct TooDeep {};

// Builds the value of a text the way the library's own reader does (the same types, a name given twice
// keeps its first place and its last value), but grows objects without copying their members (see
// ReserveMember). It stops, building nothing deeper, at the first error or at an array or object that
// would nest deeper than the limit; the watching parser below then reads the text again to say why.
template <class J> class ValueBuilder {
public:
    ValueBuilder(J& root, int depthLimit) : _root(root), _depthLimit(depthLimit) {}

    bool null() { return Put(J(nullptr)); }
    bool boolean(bool value) { return Put(J(value)); }
    bool number_integer(typename J::number_integer_t value) { return Put(J(value)); }
    bool number_unsigned(typename J::number_unsigned_t value) { return Put(J(value)); }
    bool number_float(typename J::number_float_t value, const typename J::string_t&) { return Put(J(value)); }
    bool string(typename J::string_t& value) { return Put(J(std::move(value))); }
    bool binary(typename J::binary_t& value) { return Put(J::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(J::value_t::object); }
    bool start_array(std::size_t) { return Open(J::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(typename J::string_t& name) {
        auto& members = _open.back()->template get_ref<typename J::object_t&>();
        if constexpr (std::is_same_v<typename J::object_t, nlohmann::ordered_json::object_t>) {
            for (auto& member : members)
                if (member.first == name) {
                    _member = &member.second;
                    return true;
                }
            ReserveMember(members);
            members.J::object_t::Container::emplace_back(std::move(name), J());
            _member = &members.back().second;
        } else {
            _member = &members[std::move(name)];
        }
        return true;
    }
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception&) { return false; }

private:
    // Places a value where the text has it: the whole value, the next element, or the named member.
    J* Place(J&& value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        if (_open.back()->is_array()) {
            auto& elements = _open.back()->template get_ref<typename J::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *_member = std::move(value);
        return _member;
    }
    bool Put(J&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(typename J::value_t type) {
        if (_open.size() >= static_cast<size_t>(_depthLimit)) return false;
        _open.push_back(Place(J(type)));
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    J& _root;
    const int _depthLimit;
    std::vector<J*> _open; // the arrays and objects being read, outermost first
    J* _member = nullptr;  // the member whose name was read last
};

} // namespace

// Reads the common run of text far faster than the library's reader, which handles one byte at a time
// and keeps a copy of each token: objects, arrays, literals, numbers, and strings of plain ASCII without
// escapes, into the same builder. At anything else (an escape, a byte outside plain ASCII, an integer of
// more than 18 digits, a number strtod would not read exactly, any error) it gives up, and the library's
// reader reads the whole text again, so whatever is built is what that reader builds.
template <class J> class QuickReader {
public:
    QuickReader(std::string_view text, ValueBuilder<J>& builder)
        : _at(text.data()), _end(text.data() + text.size()), _builder(builder) {}

    bool Read() {
        if (!Value()) return false;
        SkipSpace();
        return _at == _end;
    }

private:
    // Deeper text goes to the library's reader, which needs no stack for it.
    static constexpr int kMaxDepth = 128;

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    void SkipSpace() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) ++_at;
    }
    bool Take(char c) {
        SkipSpace();
        if (_at == _end || *_at != c) return false;
        ++_at;
        return true;
    }
    bool Value() {
        SkipSpace();
        if (_at == _end) return false;
        switch (*_at) {
        case '{': return Object();
        case '[': return Array();
        case '"': {
            typename J::string_t text;
            return String(text) && _builder.string(text);
        }
        case 't': return Literal("true") && _builder.boolean(true);
        case 'f': return Literal("false") && _builder.boolean(false);
        case 'n': return Literal("null") && _builder.null();
        default: return Number();
        }
    }
    bool Literal(std::string_view word) {
        if (static_cast<size_t>(_end - _at) < word.size() || std::string_view(_at, word.size()) != word) return false;
        _at += word.size();
        return true;
    }
    bool String(typename J::string_t& text) {
        const char* start = ++_at;
        for (; _at != _end; ++_at) {
            const auto c = static_cast<unsigned char>(*_at);
            if (c == '"') {
                text.assign(start, _at);
                ++_at;
                return true;
            }
            if (c < 0x20 || c >= 0x80 || c == '\\') return false;
        }
        return false;
    }
    bool Digits() {
        if (_at == _end || !IsDigit(*_at)) return false;
        while (_at != _end && IsDigit(*_at)) ++_at;
        return true;
    }
    bool Number() {
        const char* start = _at;
        const bool negative = *_at == '-';
        if (negative) ++_at;
        const char* digits = _at;
        if (_at != _end && *_at == '0')
            ++_at;
        else if (_at == _end || *_at < '1' || *_at > '9' || !Digits())
            return false;
        const char* wholeEnd = _at;
        bool fraction = false;
        if (_at != _end && *_at == '.') {
            ++_at;
            if (!Digits()) return false;
            fraction = true;
        }
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            ++_at;
            if (_at != _end && (*_at == '+' || *_at == '-')) ++_at;
            if (!Digits()) return false;
            fraction = true;
        }
        if (!fraction) {
            if (wholeEnd - digits > 18) return false;
            std::uint64_t value = 0;
            for (const char* d = digits; d != wholeEnd; ++d) value = value * 10 + static_cast<std::uint64_t>(*d - '0');
            if (negative) return _builder.number_integer(-static_cast<std::int64_t>(value));
            return _builder.number_unsigned(value);
        }
        double value = 0;
        const auto [stop, failure] = std::from_chars(start, _at, value);
        if (failure != std::errc() || stop != _at || !std::isfinite(value)) return false;
        static const typename J::string_t kNoText;
        return _builder.number_float(value, kNoText);
    }
    bool Object() {
        ++_at;
        if (++_depth > kMaxDepth || !_builder.start_object(std::size_t(-1))) return false;
        SkipSpace();
        if (_at != _end && *_at == '}') {
            ++_at;
        } else {
            do {
                SkipSpace();
                if (_at == _end || *_at != '"') return false;
                typename J::string_t name;
                if (!String(name) || !_builder.key(name) || !Take(':') || !Value()) return false;
                SkipSpace();
            } while (_at != _end && *_at == ',' && ++_at);
            if (!Take('}')) return false;
        }
        --_depth;
        return _builder.end_object();
    }
    bool Array() {
        ++_at;
        if (++_depth > kMaxDepth || !_builder.start_array(std::size_t(-1))) return false;
        SkipSpace();
        if (_at != _end && *_at == ']') {
            ++_at;
        } else {
            do {
                if (!Value()) return false;
                SkipSpace();
            } while (_at != _end && *_at == ',' && ++_at);
            if (!Take(']')) return false;
        }
        --_depth;
        return _builder.end_array();
    }

    const char* _at;
    const char* const _end;
    ValueBuilder<J>& _builder;
    int _depth = 0;
};

template <class J> std::optional<J> ParseJson(std::string_view text, JsonReadError* error, int depthLimit) {
    {
        J value;
        ValueBuilder<J> builder(value, depthLimit);
        if (QuickReader<J>(text, builder).Read()) return value;
    }
    try {
        J value;
        ValueBuilder<J> builder(value, depthLimit);
        if (J::sax_parse(text.begin(), text.end(), &builder)) return value;
    } catch (const nlohmann::json::exception&) {
    }
    // Bad or too deep text: the watching parser below reads it again to say what and where.
    using Event = nlohmann::json::parse_event_t;
    std::vector<Frame> frames;
    auto elementDone = [&frames] {
        if (!frames.empty() && frames.back().isArray) ++frames.back().index;
    };
    typename J::parser_callback_t callback = [&](int depth, Event event, J& parsed) -> bool {
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            // Stops at once: nothing below this level is read or built.
            if (depth >= depthLimit) throw TooDeep{};
            frames.push_back({event == Event::array_start, 0, {}});
            break;
        case Event::key:
            if (!frames.empty() && parsed.is_string()) frames.back().key = parsed.template get<std::string>();
            break;
        case Event::object_end:
        case Event::array_end:
            if (!frames.empty()) frames.pop_back();
            elementDone();
            break;
        case Event::value:
            elementDone();
            break;
        }
        return true;
    };
    using Kind = JsonReadError::Kind;
    auto fail = [&](Kind kind, std::string message, size_t byte = 0) -> std::optional<J> {
        if (error) *error = JsonReadError{kind, std::move(message), PathOf(frames), byte};
        return std::nullopt;
    };
    try {
        return J::parse(text.begin(), text.end(), callback, true);
    } catch (const TooDeep&) {
        return fail(Kind::TooDeep, "nested deeper than " + std::to_string(depthLimit) + " levels");
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text it read; only the position is kept.
        return fail(Kind::Syntax, "not valid JSON at byte " + std::to_string(e.byte), e.byte);
    } catch (const nlohmann::json::out_of_range&) {
        return fail(Kind::NumberOutOfRange, "a number is out of range");
    } catch (const nlohmann::json::exception&) {
        return fail(Kind::Syntax, "not valid JSON");
    }
}

template std::optional<nlohmann::json> ParseJson<nlohmann::json>(std::string_view, JsonReadError*, int);
template std::optional<nlohmann::ordered_json> ParseJson<nlohmann::ordered_json>(std::string_view,
                                                                                 JsonReadError*, int);

} // namespace detail
} // namespace rt
