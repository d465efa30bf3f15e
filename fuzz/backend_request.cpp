// The development backend's request entry. The first byte chooses the form: a raw body (with or without
// the player's id token), or data that the harness signs for the player and dates like the client does,
// so that the functions themselves read the fuzzed values. Every request gets a reply on the wire.
#include "FuzzSupport.h"
#include "platform/backend/CallableWire.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/RequestSignature.h"
#include "runtime/Json.h"
#include "runtime/Text.h"

#include <memory>

using namespace platform::backend;
using Json = nlohmann::ordered_json;

namespace {
constexpr const char* kSigningKey = "FUZZSIGNINGKEYABCD";
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
const char* kFunctions[] = {"vantorsdk-levelComplete", "vantorsdk-userRewardConfig", "termsAgreement",
                            "recordRemoteConfig",      "vantorsdk-listAvatars",      "requiresUpgrade"};

struct World {
    std::unique_ptr<DevelopmentBackend> backend;
    IBackendTransport::Account player;
    World() {
        DevelopmentBackend::Options options;
        options.SigningKey = kSigningKey;
        options.TokenKey = "fuzz token key";
        options.Auth.Now = [] { return kNow; };
        options.Rules.PeriodMaximum = 1'000'000'000;
        backend = std::make_unique<DevelopmentBackend>(options);
        player = backend->SignUp("fuzz@example.com", "fuzz password").GetResult();
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static World world;
    if (size < 1) return 0;
    const std::uint8_t form = data[0];
    const std::string rest = fuzz::Text(data + 1, size - 1);
    IBackendTransport::CallableRequest request;
    request.FunctionName = kFunctions[(form >> 2) % std::size(kFunctions)];
    if (form & 1) request.IdToken = world.player.IdToken;
    if (form & 2) {
        auto parsed = rt::ParseJson(rest);
        if (!parsed || !parsed->is_object()) return 0;
        Json signedData = std::move(*parsed);
        if (!signedData.contains("currenttimeutc"))
            signedData["currenttimeutc"] =
                rt::FormatDouble(std::chrono::duration<double, std::milli>(kNow.time_since_epoch()).count());
        try {
            signedData["sig"] = ComputeSignature(signedData, world.player.Uid, kSigningKey);
            request.Body = CallableWire::EncodeRequest(signedData);
        } catch (const rt::Exception&) {
            return 0; // a null value has no text to sign, as on the client
        }
        request.IdToken = world.player.IdToken;
    } else {
        request.Body = rest;
    }
    const std::string reply = world.backend->Handle(request);
    try {
        CallableWire::DecodeReply(reply);
    } catch (const FunctionsException&) {
    }
    fuzz::Require(rt::ParseJson(reply).has_value(), "every reply is JSON");
    return 0;
}
