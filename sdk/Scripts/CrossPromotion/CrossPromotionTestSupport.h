#pragma once
// The cross-promotion tests' ground: the scripted backend, an https loopback server for the media
// ("/media/NAME": our video header for ".mp4", bytes that are no picture for names starting with
// "corrupt", a small PNG otherwise, 404 for names starting with "missing") and the scripted video
// players.
#include "engine/WebRequest.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "platform/android/AndroidNative.h"
#include "platform/android/ScriptedAndroidNative.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/video/ScriptedVideoPlugin.h"
#include "platform/video/VideoHeader.h"
#include "platform/video/VideoPlugin.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionCheck.h"
#include "sdk/Scripts/Data/Cache/VantorCache.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::CrossPromotion::testing {

inline const std::string& TinyPng() {
    static const std::string png = [] {
        const unsigned char bytes[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                                       0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f,
                                       0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
                                       0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00,
                                       0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }();
    return png;
}

class CrossPromotionFixture : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override {
        BackendTestFixture::SetUp();
        platform::video::VideoPlugin::Install(videos);
        platform::android::AndroidNative::Install(native);
        native->Install("com.vantor.wallet");
        // One server worker: the library's own workers race each other on their first requests.
        https.server().new_task_queue = [] { return new httplib::ThreadPool(1); };
        // One request per connection: a connection kept alive would hold the one worker, and the server's
        // stop, for its whole keep-alive time.
        https.server().set_keep_alive_max_count(1);
        https.server().Get(R"(/media/(.+))", [](const httplib::Request& request, httplib::Response& response) {
            const std::string name = request.matches[1];
            if (name.rfind("missing", 0) == 0) {
                response.status = 404;
                return;
            }
            if (name.rfind("corrupt", 0) == 0) {
                response.set_content("no picture", "image/png");
                return;
            }
            if (name.size() > 4 && name.substr(name.size() - 4) == ".mp4") {
                auto header = platform::video::VideoHeader::Encode({640, 360, 5});
                response.set_content(std::string(header.begin(), header.end()), "video/mp4");
                return;
            }
            response.set_content(TinyPng(), "image/png");
        });
        https.Start();
        engine::WebRequest::SetTrustedCertificates(https.CertificatePem());
    }
    void TearDown() override {
        engine::WebRequest::SetTrustedCertificates("");
        platform::video::VideoPlugin::ResetForTesting();
        BackendTestFixture::TearDown();
    }
    Json Media(const std::string& name, const std::string& bundleId = "com.vantor.kiterun") {
        return {{"url", https.Url("/media/" + name)}, {"bundleid", bundleId}, {"landingurl", "https://play.example/" + name}};
    }
    Json Videos(int count) {
        Json list = Json::array();
        const char* games[] = {"com.vantor.kiterun", "com.vantor.orbitbloom", "com.vantor.tilefall"};
        for (int i = 0; i < count; ++i) list.push_back(Media("video-" + std::to_string(i) + ".mp4", games[i % 3]));
        return list;
    }
    // The list as the backend answers it, fetched by the service once the connection is ready.
    CrossPromotionCheck* Fetch(Json list) {
        backend->SetReply(CrossPromotionCheck::kCROSS_PROMOTE_FUNC, std::move(list));
        BootReady();
        EXPECT_TRUE(RunUntil([] { return Data::Cache::VantorCache::IsReady(); }));
        auto* check = CrossPromotionCheck::Instance();
        EXPECT_TRUE(RunUntil([&] { return check->IsStarted() && check->pending.IsCompleted(); }));
        return check;
    }

    // The analytics events of these names, each "name param=value" (the text parameters, in order).
    static std::vector<std::string> Events(const std::vector<std::string>& names) {
        std::vector<std::string> events;
        for (const auto& e : platform::backend::FirebaseAnalytics::Events()) {
            if (std::find(names.begin(), names.end(), e.Name) == names.end()) continue;
            std::string line = e.Name;
            for (const auto& p : e.Parameters)
                if (const auto* text = std::get_if<std::string>(&p.Value)) line += " " + p.Name + "=" + *text;
            events.push_back(line);
        }
        return events;
    }

    std::shared_ptr<platform::android::ScriptedAndroidNative> native =
        std::make_shared<platform::android::ScriptedAndroidNative>();
    engine::testing::LoopbackHttpServer https{engine::testing::LoopbackHttpServer::Scheme::Https};
    std::shared_ptr<platform::video::ScriptedVideoPlugin> videos = std::make_shared<platform::video::ScriptedVideoPlugin>();
};

} // namespace VantorSDK::Scripts::CrossPromotion::testing
