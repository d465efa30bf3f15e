/*
 * Runs one coroutine from Start that waits for the backend, fetches the reply, reads its fields,
 * caches the video and then makes the card. From the backend call on, errors are gathered in one
 * exception_ptr, so a single block at the end logs them and destroys the slot. The early co_return
 * paths skip that block and leave the slot in place. A wait can outlast the scene or the play
 * state, so these are looked at again when the coroutine resumes from the first wait and from the
 * download.
 */
#include "sdk/Scripts/CrossPromotion/PolaroidAd.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/CrossPromotion/Polaroid.h"
#include "sdk/Scripts/Data/Cache/VantorCache.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::CrossPromotion {

using Json = nlohmann::ordered_json;

namespace {
const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<PolaroidAd>(); }

// A value of the reply as its text form; an absent optional one is empty.
std::string TextOf(const Json& data, const char* key, bool required) {
    // A JSON null counts as absent, so a required key with a null value throws as well.
    const auto value = data.find(key);
    if (value == data.end() || value->is_null()) {
        if (required) throw rt::KeyNotFoundException(std::string("The given key '") + key + "' was not present in the dictionary.");
        return {};
    }
    // dump would put quotes around a string, so strings are taken directly; a number such as 5
    // becomes the text 5.
    return value->is_string() ? value->get<std::string>() : value->dump();
}
} // namespace

void PolaroidAd::Start() {
    pending = InitializePolaroid();
    rt::Forget(pending, "PolaroidAd.InitializePolaroid");
}

rt::BoundTask<> PolaroidAd::InitializePolaroid() {
    auto waiting = FirebaseScripts::FirebaseManager::WaitForReadyAsync(false);
    FirebaseScripts::FirebaseManager* manager = co_await waiting;
    // None of these counts as a failure: the coroutine ends without a log line and the slot stays.
    if (!manager || FirebaseScripts::FirebaseManager::IsShuttingDown() || !engine::Application::isPlaying()) co_return;
    std::exception_ptr failure;
    auto call = manager->CallHttpsFunctionAsync(kPOLAROID_FUNCTION, Json{{"placement", "dashboard"}});
    // Settle hands the outcome back as a value, so a failed call reaches the shared failure block
    // instead of leaving the coroutine as an exception.
    auto reply = co_await rt::Settle(call);
    Json data;
    std::string videoUrl, landingUrl, bundleId, topText, bottomLeftText, bottomRightText;
    if (!reply) {
        failure = reply.Failure();
    } else {
        try {
            data = reply.Value().Data();
            // Without this test TextOf would report an array as a missing key, because find on a
            // non-object returns end().
            if (!data.is_object()) throw rt::InvalidCastException("the polaroid reply is not a map");
            // The callback logs what is missing; the required reads below throw at the first
            // absent key in any case.
            Extensions::DictionaryExtensions::CheckHasKeys(
                data, [](const std::string& missing) { Logging::ULog::LogError("PolaroidAd::CheckForPolaroid: missing keys " + missing); },
                {"videourl", "toptext", "bottomlefttext", "bottomrighttext"});
            videoUrl = TextOf(data, "videourl", true);
            topText = TextOf(data, "toptext", true);
            bottomLeftText = TextOf(data, "bottomlefttext", true);
            bottomRightText = TextOf(data, "bottomrighttext", true);
            landingUrl = TextOf(data, "landingurl", false);
            bundleId = TextOf(data, "bundleid", false);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!failure) {
        auto download = Data::Cache::VantorCache::DownloadAsync(videoUrl);
        auto downloaded = co_await rt::Settle(download);
        // Download failures are tested before the scene, so they remove the slot even when the
        // dashboard has been left meanwhile.
        if (!downloaded) {
            failure = downloaded.Failure();
        } else if (!downloaded.Value().Exists) {
            failure = std::make_exception_ptr(
                rt::FileNotFoundException("failed to download '" + videoUrl + "'", downloaded.Value().FullName));
        } else if (!Loading::SceneChecker::IsInDashboard()) {
            Logging::ULog::LogWarning("InitializePolaroid - no longer in dashboard. Aborting");
            co_return;
        } else if (engine::Application::isPlaying()) {
            // Caught here so that a template without a Polaroid ends in the same block as a failed
            // download.
            try {
                CreatePolaroid(downloaded.Value(), videoUrl, landingUrl, bundleId, topText, bottomLeftText, bottomRightText);
            } catch (...) {
                failure = std::current_exception();
            }
        }
    }
    // Still null after success, and also when play stopped during the download; then no card is
    // made and nothing is logged.
    if (failure) {
        Log().Log(failure, "InitializePolaroid");
        engine::Object::Destroy(gameObject());
    }
}

void PolaroidAd::CreatePolaroid(const Data::Cache::FileEntry& videoFile, const std::string& videoUrl, const std::string& landingUrl,
                                const std::string& bundleId, const std::string& topText, const std::string& bottomLeftText,
                                const std::string& bottomRightText) {
    auto* card = engine::Object::Instantiate(polaroidTemplate, transform());
    auto* polaroid = card ? card->GetComponent<Polaroid>() : nullptr;
    // Covers both a null result of Instantiate and a card that lacks the component.
    if (!polaroid) throw rt::InvalidOperationException("the polaroid template '" + polaroidTemplate + "' carries no Polaroid");
    polaroid->CreatePolaroid(videoFile, videoUrl, landingUrl, bundleId, topText, bottomLeftText, bottomRightText);
}

} // namespace VantorSDK::Scripts::CrossPromotion
