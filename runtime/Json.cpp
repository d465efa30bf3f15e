#include "runtime/Json.h"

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

template <class J> std::optional<J> ParseJson(std::string_view text, JsonReadError* error, int depthLimit) {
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
