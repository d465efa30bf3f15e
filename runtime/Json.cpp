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

// Whether text never has more than depthLimit arrays and objects open at once (brackets inside strings
// do not count): such text parses without the watching parser below, which pays for every element. A
// closing bracket with none open proves nothing, so it says no.
bool NestsWithin(std::string_view text, int depthLimit) {
    int open = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '{':
        case '[':
            if (++open > depthLimit) return false;
            break;
        case '}':
        case ']':
            if (--open < 0) return false;
            break;
        default: break;
        }
    }
    return true;
}

} // namespace

template <class J> std::optional<J> ParseJson(std::string_view text, JsonReadError* error, int depthLimit) {
    if (NestsWithin(text, depthLimit)) {
        try {
            return J::parse(text.begin(), text.end(), nullptr, true);
        } catch (const nlohmann::json::exception&) {
            // Bad text: the watching parser below reads it again to say what and where.
        }
    }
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
