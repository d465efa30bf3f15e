#include "app/MediaHost.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class MediaHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("media-host-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "media" / "Avatars" / "people");
        fs::create_directories(root / "outside");
    }
    void TearDown() override { fs::remove_all(root); }

    static void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    // The host's name for the file at relative (under the media folder).
    std::string PathOf(const app::MediaHost& host, const fs::path& relative) {
        for (const auto& file : host.Files())
            if (file.relativePath == relative) return "/" + file.name;
        ADD_FAILURE() << relative << " is not served";
        return "/";
    }

    fs::path root;
};

// Only the files found at start are served, and only as they were: a file, or a folder on its way,
// replaced by a link after start leads nowhere.
TEST_F(MediaHostTest, AFileOrFolderReplacedByALinkAfterStartIsNotServed) {
    const fs::path media = root / "media";
    Write(media / "Avatars" / "people" / "face.png", "face bytes");
    Write(media / "Avatars" / "people" / "other.png", "other bytes");
    Write(media / "clip.bin", "clip bytes");
    Write(root / "outside" / "secret", "secret bytes");
    app::MediaHost host(media);
    host.Start();
    const std::string face = PathOf(host, "Avatars/people/face.png");
    const std::string clip = PathOf(host, "clip.bin");
    httplib::Client client("127.0.0.1", host.port());
    ASSERT_EQ(client.Get(face.c_str())->body, "face bytes");

    fs::remove(media / "clip.bin");
    fs::create_symlink(root / "outside" / "secret", media / "clip.bin");
    fs::rename(media / "Avatars" / "people", root / "outside" / "people");
    fs::create_directory_symlink(root / "outside" / "people", media / "Avatars" / "people");
    for (const auto& path : {face, clip}) {
        SCOPED_TRACE(path);
        auto answer = client.Get(path.c_str());
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404);
        EXPECT_EQ(answer->body.find("bytes"), std::string::npos);
    }
    EXPECT_EQ(host.ServedCount(), 1);
}

// A Range request answers no more than the file holds: many overlapping parts are refused.
TEST_F(MediaHostTest, RangesAreBoundedByTheFilesSize) {
    const fs::path media = root / "media";
    const std::string bytes(319, 'x');
    Write(media / "small.bin", bytes);
    app::MediaHost host(media);
    host.Start();
    const std::string path = PathOf(host, "small.bin");
    httplib::Client client("127.0.0.1", host.port());

    // Each part of a multi-part answer carries headers of its own: 2000 one-byte parts would answer
    // hundreds of times the file.
    std::string many = "bytes=0-0";
    for (int i = 1; i < 2000; ++i) many += ",0-0";
    struct Case {
        const char* name;
        std::string range;
        int status;
        size_t bodyAtMost;
    };
    const Case cases[] = {
        {"one part", "bytes=0-9", 206, 10},
        {"the last bytes", "bytes=-20", 206, 20},
        {"two parts", "bytes=0-9,100-109", 206, 400},
        {"2000 one-byte parts", many, 416, 0},
        {"two parts of the whole file", "bytes=0-318,0-318", 416, 0},
        {"17 small parts", "bytes=0-0,1-1,2-2,3-3,4-4,5-5,6-6,7-7,8-8,9-9,10-10,11-11,12-12,13-13,14-14,15-15,16-16",
         416, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = client.Get(path.c_str(), {{"Range", c.range}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_LE(answer->body.size(), c.bodyAtMost);
        if (c.status == 416) {
            EXPECT_EQ(answer->get_header_value("Content-Range"), "bytes */319");
        }
    }
    EXPECT_EQ(client.Get(path.c_str())->body, bytes);
}

} // namespace

// The development backend the message center's pages read, in memory, with a message and a pop-up.
std::shared_ptr<platform::backend::DevelopmentBackend> MessageBackend() {
    platform::backend::DevelopmentBackend::Options options;
    options.SigningKey = "DEVKEYABCDEFGHIJKL";
    options.Messages = {{42, "welcome", "Hello <you>", "Fish & chips", false}, {7, "promo", "Sale", "Half off", true}};
    options.Offers.Gifts = {{"fish&chips", 1000, std::nullopt, std::nullopt}, {"old", 500, 1, std::nullopt}};
    options.Offers.Multipliers = {{"double", 2, 4102444800000}, {"stale", 1.25, 1}};
    return std::make_shared<platform::backend::DevelopmentBackend>(options);
}

// Over https the host serves the message center's pages under the data folder's certificate, made once
// for every host on that folder; a client that trusts it verifies the host.
TEST_F(MediaHostTest, OverHttpsTheMessageCenterPagesAreServedUnderTheFoldersOneCertificate) {
    const auto certificate = root / "data" / "media" / "loopback.pem";
    app::MediaHost first(root / "media"), second(root / "media");
    first.ServeOverHttps(certificate);
    second.ServeOverHttps(certificate);
    EXPECT_EQ(first.CertificatePem(), second.CertificatePem());
    EXPECT_TRUE(first.CertificatePem().starts_with("-----BEGIN CERTIFICATE-----"));
    first.Start();
    auto backend = MessageBackend();
    first.ServeMessagesOf(backend);
    const auto jane = backend->SignUp("jane@example.com", "correct horse battery").GetResult();
    EXPECT_TRUE(first.Origin().starts_with("https://127.0.0.1:"));
    httplib::SSLClient client("127.0.0.1", first.port());
    client.set_ca_cert_path(certificate.c_str());
    client.enable_server_certificate_verification(true);
    client.set_default_headers({{"Authorization", "Bearer " + jane.IdToken}});
    auto response = client.Get("/nc/");
    ASSERT_TRUE(response) << httplib::to_string(response.error());
    EXPECT_EQ(response->status, 200);
    EXPECT_NE(response->body.find("<h1>Messages</h1>"), std::string::npos) << response->body;
    // The referral pages: the link the referral page was given, escaped.
    for (auto [path, shown] : std::vector<std::pair<std::string, std::string>>{
             {"/referral/?referralUrl=app%3A%2F%2Fr%3Fc%3DA1", "<p id=\"referral-link\">app://r?c=A1</p>"},
             {"/referral/?referralUrl=%3Cscript%3E%26", "&lt;script&gt;&amp;"},
             {"/ledger/", "<h1>Points History</h1>"}}) {
        SCOPED_TRACE(path);
        auto page = client.Get(path);
        ASSERT_TRUE(page) << httplib::to_string(page.error());
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find(shown), std::string::npos) << page->body;
    }
    // A client that trusts another certificate does not reach it.
    app::MediaHost other(root / "media");
    other.ServeOverHttps(root / "elsewhere" / "loopback.pem");
    httplib::SSLClient stranger("127.0.0.1", first.port());
    stranger.set_ca_cert_path((root / "elsewhere" / "loopback.pem").c_str());
    stranger.enable_server_certificate_verification(true);
    EXPECT_FALSE(stranger.Get("/nc/"));
}

// Each page is the bearer token's player's: none or a wrong one is refused and marks nothing; the main page
// marks the messages read, a pop-up asked for as seen is offered no more, and a message the player lacks
// is not found. The texts are shown as text.
TEST_F(MediaHostTest, TheMessageCenterPagesShowAndMarkOnlyTheTokenHoldersMessages) {
    app::MediaHost host(root / "media");
    host.Start();
    httplib::Client client("127.0.0.1", host.port());
    auto status = [&](const std::string& path, const std::string& token) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto response = client.Get(path, headers);
        return response ? response->status : -1;
    };
    EXPECT_EQ(status("/nc/", ""), 503) << "no backend yet";
    auto backend = MessageBackend();
    host.ServeMessagesOf(backend);
    const auto jane = backend->SignUp("jane@example.com", "correct horse battery").GetResult();
    auto center = [&] { return backend->RewardConfig(jane.Uid)["notificationCenter"]; };
    ASSERT_EQ(center()["newMessages"], 2);
    struct Case {
        std::string path;
        std::string token;
        int status;
    };
    for (const auto& c : std::vector<Case>{{"/nc/", "", 401},
                                           {"/nc/?uid=" + jane.Uid, "", 401},
                                           {"/nc/", "not-a-token", 401},
                                           {"/nc/popup/7/?popupSeen=true", jane.IdToken + "x", 401},
                                           {"/nc/push/8/", jane.IdToken, 404},
                                           {"/nc/popup/7/", jane.IdToken, 200},
                                           {"/nc/popup/x/", jane.IdToken, 404},
                                           {"/nc/other/7/", jane.IdToken, 404}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(status(c.path, c.token), c.status);
    }
    EXPECT_EQ(center()["newMessages"], 2);
    EXPECT_EQ(center()["popupMessages"].size(), 1u);
    EXPECT_EQ(status("/nc/popup/7/?popupSeen=true", jane.IdToken), 200);
    EXPECT_TRUE(center()["popupMessages"].empty());
    auto page = client.Get("/nc/", {{"Authorization", "Bearer " + jane.IdToken}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<h2>Hello &lt;you&gt;</h2><p>Fish &amp; chips</p>"), std::string::npos) << page->body;
    EXPECT_EQ(center()["newMessages"], 0);
    // The offers: a "msgcenter" link each while it can be used (its id encoded), else what became of it.
    EXPECT_NE(page->body.find("<a href=\"msgcenter://activateMultiplier?multiplierId=double\">Activate 2x points</a>"),
              std::string::npos);
    backend->Store().RecordMultiplierActivation(jane.Uid, "double", 2, 1, 4102444800000);
    page = client.Get("/nc/", {{"Authorization", "Bearer " + jane.IdToken}});
    ASSERT_TRUE(page);
    for (const char* offer :
         {"<li class=\"gift\" data-id=\"fish&amp;chips\"><a href=\"msgcenter://redeemVantorPointsGift?giftId=fish%26chips\">"
          "Redeem 1000 points</a></li>",
          "<li class=\"gift\" data-id=\"old\">500 points: expired</li>",
          "<li class=\"multiplier\" data-id=\"double\">2x points: activated</li>",
          "<li class=\"multiplier\" data-id=\"stale\">1.25x points: expired</li>"}) {
        SCOPED_TRACE(offer);
        EXPECT_NE(page->body.find(offer), std::string::npos) << page->body;
    }
    host.ServeMessagesOf({});
    EXPECT_EQ(status("/nc/", jane.IdToken), 503);
}

TEST_F(MediaHostTest, AMediaListNamesEachServedFileByItsAddress) {
    fs::create_directories(root / "media" / "Games");
    Write(root / "media" / "Games" / "kite.png", "kite");
    app::MediaHost host(root / "media");
    host.Start();
    using Json = nlohmann::ordered_json;
    const Json list = {{"banners", {{"small", {{{"file", "Games/kite.png"}, {"bundleid", "com.vantor.kiterun"}},
                                                {{"file", "Games/none.png"}, {"bundleid", "com.vantor.none"}}}}}},
                       {"videos", Json::array()}};
    const Json expected = {{"banners", {{"small", {{{"url", host.UrlOf(host.Files().front())}, {"bundleid", "com.vantor.kiterun"}},
                                                    {{"bundleid", "com.vantor.none"}}}}}},
                           {"videos", Json::array()}};
    EXPECT_EQ(host.WithUrls(list), expected);
}
