/*
 * Checks the header parser on byte arrays built here, then the player component on the host's
 * plugin and on a scripted one. The parser cases start from a good file and spoil one thing at a
 * time. The component tests write such files to the data folder, collect the player's events as
 * short texts in order, and move time by running frames, so they must count frames rather than
 * wait. The scripted test decides itself when a preparation or an end arrives and compares the
 * calls that reached the native player.
 */
#include "platform/video/VideoPlayer.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "platform/video/ScriptedVideoPlugin.h"
#include "platform/video/VideoHeader.h"
#include "platform/video/VideoPlugin.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

using namespace platform::video;

namespace {

// Builds a box: a four-byte size with the highest byte first, four type characters, then the
// payload. The size counts its own eight bytes of head, so a payload of 12 gives 20, written as 0,
// 0, 0, 20.
std::vector<std::uint8_t> Box(const char* type, std::vector<std::uint8_t> payload) {
    std::vector<std::uint8_t> box;
    const auto size = static_cast<std::uint32_t>(payload.size() + 8);
    for (int shift = 24; shift >= 0; shift -= 8) box.push_back(static_cast<std::uint8_t>(size >> shift));
    box.insert(box.end(), type, type + 4);
    box.insert(box.end(), payload.begin(), payload.end());
    return box;
}

// A file as our videos are: the container's "ftyp" box, then our header.
std::vector<std::uint8_t> VideoFile(VideoClipInfo clip) {
    // 12 bytes of payload make this box 20 bytes long, so the header starts at offset 20; the
    // tests that overwrite single bytes count from there.
    auto bytes = Box("ftyp", {'i', 's', 'o', 'm', 0, 0, 2, 0, 'i', 's', 'o', 'm'});
    auto header = VideoHeader::Encode(clip);
    bytes.insert(bytes.end(), header.begin(), header.end());
    return bytes;
}

struct HeaderCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // The text "-" means the bytes must parse but the values are not compared; other text must
    // occur in the exception's message.
    const char* refusal; // null: read as {640, 0, 2.5}
};

TEST(VideoHeaderTest, ReadsSizesAndLengthAndRefusesWhatCannotBeTrusted) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    auto oversized = VideoFile({640, 0, 2.5});
    oversized[20 + 8 + 2] = 0x7f; // the width's third byte: far beyond the limit
    std::vector<std::uint8_t> late(VideoHeader::kScanBytes, 0);
    // The filler's payload alone is kScanBytes long, so the header after it starts at kScanBytes +
    // 8, past the part that is searched.
    late = Box("free", std::vector<std::uint8_t>(VideoHeader::kScanBytes, 0));
    auto afterLate = VideoHeader::Encode({640, 0, 2.5});
    late.insert(late.end(), afterLate.begin(), afterLate.end());
    auto shortBox = VideoFile({640, 0, 2.5});
    // The lowest byte of the first box's size: 20 becomes 4, less than the eight bytes that size
    // and type take.
    shortBox[3] = 4;
    auto truncated = VideoFile({640, 0, 2.5});
    // The sizes inside stay as they were, so the last box now claims three bytes more than there
    // are.
    truncated.resize(truncated.size() - 3);
    const std::vector<HeaderCase> cases = {
        {"after the container's box", VideoFile({640, 0, 2.5}), nullptr},
        {"a size beyond the render-texture limit", oversized, "beyond the render-texture limit"},
        {"the largest size", VideoFile({engine::RenderTexture::kMaxSize, 0, 2.5}), "-"},
        {"one past the largest size", VideoFile({0, engine::RenderTexture::kMaxSize + 1, 2.5}), "beyond the render-texture limit"},
        {"a length that is not a number", VideoFile({640, 0, nan}), "finite positive"},
        {"an infinite length", VideoFile({640, 0, inf}), "finite positive"},
        {"a zero length", VideoFile({640, 0, 0}), "finite positive"},
        {"a negative length", VideoFile({640, 0, -1}), "finite positive"},
        {"no header", Box("ftyp", {'i', 's', 'o', 'm'}), "no video header"},
        {"a header past the bytes looked at", late, "no video header"},
        {"a box shorter than its head", shortBox, "a box of 4 bytes"},
        {"a header cut short", truncated, "runs past"},
        {"nothing", {}, "no video header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The null test has to come first, since a std::string cannot be made from a null pointer.
        if (c.refusal == nullptr || std::string(c.refusal) == "-") {
            VideoClipInfo clip = VideoHeader::Parse(c.bytes);
            if (c.refusal == nullptr) {
                EXPECT_EQ(clip.width, 640);
                EXPECT_EQ(clip.height, 0);
                EXPECT_EQ(clip.lengthSeconds, 2.5);
            }
            continue;
        }
        try {
            VideoHeader::Parse(c.bytes);
            // Reached only when Parse did not throw, which is the failure here.
            ADD_FAILURE() << "read";
        } catch (const rt::FormatException& e) {
            EXPECT_NE(e.Message().find(c.refusal), std::string::npos) << e.Message();
        }
    }
}

class VideoPlayerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // The installed plugin is static state shared by the tests; without the reset a scripted one
    // would serve the next test too.
    void TearDown() override { VideoPlugin::ResetForTesting(); }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        auto path = fx.DataPath() / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    // Makes a component with its url set and its three events recorded in the fixture's list. The
    // handlers capture the fixture, and the error's text is left out, so a test compares only that
    // an error came and in which order.
    VideoPlayer* Player(const std::string& url) {
        auto* player = engine::GameObject::Create("Video")->AddComponent<VideoPlayer>();
        player->SetUrl(url);
        player->prepareCompleted += rt::Delegate<VideoPlayer*>([this](VideoPlayer* p) { events.push_back("prepared " + std::to_string(p->width()) + "x" + std::to_string(p->height())); });
        player->loopPointReached += rt::Delegate<VideoPlayer*>([this](VideoPlayer*) { events.push_back("end"); });
        player->errorReceived += rt::Delegate<VideoPlayer*, std::string>([this](VideoPlayer*, std::string) { events.push_back("error"); });
        return player;
    }
    std::vector<std::string> events;
};

// On the host's player the clip's length passes on the engine clock; a pause holds it, a stop restarts it.
TEST_F(VideoPlayerTest, TheHostsPlayerPreparesFromTheHeaderAndEndsAfterTheLengthOnTheEngineClock) {
    auto* player = Player(Write("clip.mp4", VideoFile({720, 1280, 1.0})));
    player->Play();
    EXPECT_TRUE(events.empty()) << "the preparation reports in the frame loop, not inside the call";
    fx.Frame();
    EXPECT_EQ(events, std::vector<std::string>{"prepared 720x1280"});
    EXPECT_TRUE(player->isPrepared());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->length(), 1.0);
    // Half of the one-second clip plays, then two seconds pass in the pause; if the pause did not
    // hold the clock, the end would come here.
    fx.Frames(engine::testing::FramesFor(0.5));
    player->Pause();
    fx.Frames(engine::testing::FramesFor(2));
    EXPECT_EQ(events.size(), 1u) << "paused: no end";
    player->Play();
    // 0.5 s before the pause and 0.4 s after make 0.9 s, just short of the end; the next 0.2 s
    // carry it to 1.1 s and past it.
    fx.Frames(engine::testing::FramesFor(0.4));
    EXPECT_EQ(events.size(), 1u);
    fx.Frames(engine::testing::FramesFor(0.2));
    EXPECT_EQ(events.back(), "end");
    EXPECT_FALSE(player->isPlaying());
    // From the start again after a stop, and round after round when looping.
    player->SetLooping(true);
    player->Play();
    // These 0.6 s are thrown away by Stop. Had they been kept, the second 0.6 s would reach 1.2 s
    // and add a third event.
    fx.Frames(engine::testing::FramesFor(0.6));
    player->Stop();
    player->Play();
    fx.Frames(engine::testing::FramesFor(0.6));
    EXPECT_EQ(events.size(), 2u) << "a stopped clip starts from its beginning";
    // 0.6 s and 1.5 s make 2.1 s since the restart, so the looping clip passes its end twice and
    // the events go from 2 to 4.
    fx.Frames(engine::testing::FramesFor(1.5));
    EXPECT_EQ(events.size(), 4u) << "ends 1 and 2 s after the second start";
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, AFileThatCannotBeTrustedFailsThePreparationWithALine) {
    auto oversized = VideoFile({100, 100, 2});
    oversized[20 + 8] = 0xff;
    for (const auto& [name, url] : std::vector<std::pair<const char*, std::string>>{
             {"oversized", Write("big.mp4", oversized)}, {"missing", (fx.DataPath() / "gone.mp4").string()}, {"empty url", ""}}) {
        SCOPED_TRACE(name);
        // The cases share both records, so they are emptied to show that each case adds one event
        // and one logged line.
        events.clear();
        fx.ClearLines();
        auto* player = Player(url);
        // The empty url fails inside this call, before the native player is asked; the other two
        // are handed on to it, and the frame lets its answer arrive.
        player->Play();
        fx.Frame();
        EXPECT_EQ(events, std::vector<std::string>{"error"});
        EXPECT_FALSE(player->isPrepared());
        EXPECT_EQ(fx.CountLines(engine::LogType::Error), 1u);
    }
}

TEST_F(VideoPlayerTest, TheScriptedPluginHoldsPreparationsAndEndsAndRecordsTheCalls) {
    auto plugin = std::make_shared<ScriptedVideoPlugin>();
    // Has to come before Player, because the component takes its native player from the current
    // plugin in Awake and keeps it.
    VideoPlugin::Install(plugin);
    auto* player = Player("/media/kite-run.mp4");
    player->SetLooping(true);
    player->Play();
    fx.Frames(3);
    EXPECT_TRUE(events.empty());
    // Three frames brought nothing, so the preparation waits for this call. It also releases the
    // remembered Play, and a size of 0 is passed on unchanged.
    plugin->PlayerOf("kite-run.mp4")->CompletePreparation({0, 0, 5});
    plugin->PlayerOf("kite-run.mp4")->ReachEnd();
    player->Stop();
    engine::Object::DestroyImmediate(player->gameObject());
    EXPECT_EQ(events, (std::vector<std::string>{"prepared 0x0", "end"}));
    // "SetLooping false" is Awake handing over the default and "Play" is the start deferred until
    // the preparation. Of the two stops, the first is the test's own and the second comes from
    // OnDestroy.
    EXPECT_EQ(plugin->Calls(), (std::vector<std::string>{"SetLooping false", "SetLooping true", "Prepare kite-run.mp4",
                                                         "Play kite-run.mp4", "Stop kite-run.mp4", "Stop kite-run.mp4"}));
    EXPECT_TRUE(plugin->Players().empty());
}

} // namespace

