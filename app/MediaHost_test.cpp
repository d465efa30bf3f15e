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
    EXPECT_TRUE(first.NotificationCenterUrl().starts_with("https://127.0.0.1:"));
    httplib::SSLClient client("127.0.0.1", first.port());
    client.set_ca_cert_path(certificate.c_str());
    client.enable_server_certificate_verification(true);
    struct Case {
        std::string path;
        int status;
        std::string title;
    };
    for (const auto& c : std::vector<Case>{{"/nc/", 200, "<h1>Messages</h1>"},
                                           {"/nc/push/42/", 200, "<h1>push message 42</h1>"},
                                           {"/nc/popup/7/", 200, "<h1>popup message 7</h1>"},
                                           {"/nc/popup/x/", 404, ""},
                                           {"/nc/other/7/", 404, ""}}) {
        SCOPED_TRACE(c.path);
        auto response = client.Get(c.path);
        ASSERT_TRUE(response) << httplib::to_string(response.error());
        EXPECT_EQ(response->status, c.status);
        if (!c.title.empty()) EXPECT_NE(response->body.find(c.title), std::string::npos) << response->body;
    }
    // A client that trusts another certificate does not reach it.
    app::MediaHost other(root / "media");
    other.ServeOverHttps(root / "elsewhere" / "loopback.pem");
    httplib::SSLClient stranger("127.0.0.1", first.port());
    stranger.set_ca_cert_path((root / "elsewhere" / "loopback.pem").c_str());
    stranger.enable_server_certificate_verification(true);
    EXPECT_FALSE(stranger.Get("/nc/"));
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
