// The runtime's JSON reader against the library's own: any text the library reads gives the same value,
// each number of the same kind, each object's members in the same order; a text it refuses is refused;
// a text nested deeper than the limit is refused as too deep.
#include "FuzzSupport.h"
#include "runtime/Json.h"

#include <cmath>
#include <cstring>

namespace {

int DepthOf(const nlohmann::ordered_json& value) {
    int deepest = 0;
    if (value.is_structured())
        for (const auto& element : value) deepest = std::max(deepest, DepthOf(element));
    return value.is_structured() ? deepest + 1 : 0;
}

template <class J> bool Same(const J& a, const J& b) {
    if (a.type() != b.type()) return false;
    if (a.is_number_float()) {
        const double x = a.template get<double>(), y = b.template get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        auto i = a.items().begin();
        auto j = b.items().begin();
        for (; i != a.items().end(); ++i, ++j)
            if (i.key() != j.key() || !Same(i.value(), j.value())) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t k = 0; k < a.size(); ++k)
            if (!Same(a[k], b[k])) return false;
        return true;
    }
    return a == b;
}

template <class J> void Check(const std::string& text, bool tooDeep) {
    rt::JsonReadError error;
    const auto ours = rt::ParseJson<J>(text, &error);
    const J theirs = J::parse(text, nullptr, false);
    if (theirs.is_discarded()) {
        fuzz::Require(!ours, "a text the library refuses is refused");
        return;
    }
    if (tooDeep) {
        fuzz::Require(!ours && error.kind == rt::JsonReadError::Kind::TooDeep, "a too deep text is refused as such");
        return;
    }
    fuzz::Require(ours.has_value(), "a text the library reads is read");
    fuzz::Require(Same(*ours, theirs), "the value is the library's own");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    const auto ordered = nlohmann::ordered_json::parse(text, nullptr, false);
    const bool tooDeep = !ordered.is_discarded() && DepthOf(ordered) > rt::kJsonDepthLimit;
    Check<nlohmann::ordered_json>(text, tooDeep);
    Check<nlohmann::json>(text, tooDeep);
    return 0;
}
