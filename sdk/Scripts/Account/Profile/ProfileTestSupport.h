#pragma once
// Test support for the profile screens: the scripted backend signed in, avatar pictures served over
// the loopback network (each answered at once, held until released, or missing), the catalogue of
// those pictures, and what the alert queue shows.
#include "engine/testing/ImageFixtures.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "sdk/Scripts/Data/Cache/VantorCache.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Account::Profile::testing {

class ProfileFixture : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override {
        BackendTestFixture::SetUp();
        http.server().Get(R"(/a/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            std::string body;
            bool hold = false;
            {
                std::lock_guard lock(mutex);
                hold = held.count(name) != 0;
                if (auto it = pictures.find(name); it != pictures.end()) body = it->second;
            }
            if (hold) http.HoldUntilReleased(30);
            if (body.empty()) {
                res.status = 404;
                return;
            }
            res.set_content(body, "image/png");
        });
        http.Start();
    }
    void TearDown() override {
        // The engine first: its connections to the server close, so the server stops at once.
        fx.Shutdown();
        http.Stop();
        BackendTestFixture::TearDown();
    }

    // A picture of that many pixels across (and as many down) under the name.
    void Serve(const std::string& name, int size) {
        std::lock_guard lock(mutex);
        pictures[name] = engine::testing::EncodePng(size, size);
    }
    void Hold(const std::string& name) {
        std::lock_guard lock(mutex);
        held.insert(name);
    }
    std::string Url(const std::string& name) const { return http.Url("/a/" + name); }

    // "vantorsdk-listAvatars" naming the pictures "<hash>.png", in one category.
    Json Catalogue(const std::vector<std::string>& hashes) const {
        Json avatars = Json::array();
        int sort = 0;
        for (const auto& hash : hashes) avatars.push_back({{"hash", hash}, {"url", Url(hash + ".png")}, {"sort", ++sort}});
        return {{"categories", Json::array({{{"category", "Animals"}, {"avatars", avatars}}})}};
    }
    // A profile as the backend sends it.
    Json ProfileJson(const std::string& userName, const std::string& displayName, const std::string& avatarUrl) const {
        return {{"uid", "u1"},
                {"user_name", userName},
                {"display_name", displayName},
                {"avatar_uri", avatarUrl},
                {"user_status", "User"},
                {"flag_count", 0},
                {"created_at", "2026-12-01T00:00:00Z"},
                {"user_name_updated_at", "2026-12-01T00:00:00Z"},
                {"display_name_updated_at", "2026-12-01T00:00:00Z"}};
    }

    // Booted with the connection ready and the media cache started.
    void BootWithCache() {
        auto* manager = BootReady();
        (void)manager;
        ASSERT_TRUE(RunUntil([] { return Data::Cache::VantorCache::IsReady(); }));
    }

    template <class T>
    bool Await(const rt::Task<T>& task) {
        return engine::testing::PumpFramesUntil(fx, [&] { return task.IsCompleted(); }, kHangSeconds);
    }

    std::shared_ptr<Popups::Alert> ShownAlert() {
        return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    }
    // "title / message", or "" without an alert.
    std::string ShownAlertText() {
        auto alert = ShownAlert();
        return alert ? alert->Title + " / " + alert->Message : std::string();
    }
    void DismissAlert() {
        if (auto alert = ShownAlert()) {
            if (alert->PositiveButton && alert->PositiveButton->Handler) alert->PositiveButton->Handler();
            alert->Dismiss();
        }
        fx.Frame();
    }

    engine::testing::LoopbackHttpServer http;
    std::mutex mutex;
    std::map<std::string, std::string> pictures;
    std::set<std::string> held;
};

} // namespace VantorSDK::Scripts::Account::Profile::testing
