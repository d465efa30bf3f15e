// Base64 and its URL-safe form: whatever decodes encodes again to text that decodes to the same bytes.
#include "FuzzSupport.h"
#include "platform/backend/Base64Url.h"
#include "runtime/Crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    if (auto bytes = rt::Base64Decode(text))
        fuzz::Require(rt::Base64Decode(rt::Base64Encode(*bytes)) == bytes, "Base64 round-trips");
    if (auto bytes = platform::backend::Base64Url::Decode(text))
        fuzz::Require(platform::backend::Base64Url::Decode(platform::backend::Base64Url::Encode(*bytes)) ==
                          bytes,
                      "Base64Url round-trips");
    fuzz::Require(rt::Base64Decode(rt::Base64Encode(text)) == text, "any bytes round-trip");
    fuzz::Require(rt::Base64Decode(rt::Base64UrlEncode(text)) == text, "the URL-safe form reads back");
    return 0;
}
