/*
 * Loads the deep-link processor from JSON resources written by each test and checks the chain that
 * results. One test walks a link through handlers that decline, are absent or accept; the other
 * gives a malformed list and expects no processor. The handler used here answers with a fixed
 * value from its own asset, so the outcome depends on the list alone.
 */
#include "sdk/Scripts/DeepLinking/DeepLinkEventProcessorConfig.h"

#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using namespace VantorSDK::Scripts::Config;
using DeepLinking::DeepLinkInfo;
using engine::LogType;

namespace chaintest {

// A handler asset read from the resources.
class HandlerAsset : public SequentialEventHandler<DeepLinkInfo> {
public:
    // The answer Handle gives; it stays false when the asset has no "takes" member, as in
    // Declines.json.
    bool takes = false;
    void Deserialize(const nlohmann::json& data) override { takes = data.value("takes", false); }
    rt::Task<bool> Handle(DeepLinkInfo, Args) override { return rt::FromResult(takes); }
};

} // namespace chaintest

// This text is what "$type" in the handler assets must match for the loader to create a
// HandlerAsset.
RT_TYPE_NAME(chaintest::HandlerAsset, "Tests.HandlerAsset")

namespace {

// A processor asset as shipped: loaded by its resource path with its handler assets.
class ProcessorAssetTest : public engine::testing::EngineTest {
protected:
    // The type must be registered before a test loads a processor whose list names such an asset.
    void SetUp() override {
        fx.Boot();
        engine::Resources::RegisterType<chaintest::HandlerAsset>();
    }
    // Runs frames until the load completes, within the given limit. A timeout is only an EXPECT
    // failure, so GetResult is still called afterwards.
    template <class T>
    T* Load() {
        auto task = T::RetrieveAsync();
        EXPECT_TRUE(fx.RunUntil([&] { return task.IsCompleted(); }, 10));
        return task.GetResult();
    }
};


TEST_F(ProcessorAssetTest, TheShippedListIsTheChainAndEntriesThatNameNothingAreSkipped) {
    fx.WriteResource("Event Config/Handlers/Declines.json", R"({"$type": "Tests.HandlerAsset"})");
    fx.WriteResource("Event Config/Handlers/Takes.json", R"({"$type": "Tests.HandlerAsset", "takes": true})");
    fx.WriteResource("Event Config/Deep Link Event Processor Config.json",
                     R"({"handlers": ["Event Config/Handlers/Declines", null, "Event Config/Handlers/Missing",
                                      "Event Config/Handlers/Takes"], "reportUnhandledEvent": false})");
    auto* processor = Load<DeepLinkEventProcessorConfig>();
    ASSERT_NE(processor, nullptr);
    EXPECT_FALSE(processor->reportUnhandledEvent);
    // All four entries keep their place in the list, including the null and the missing one;
    // skipping happens during the walk.
    ASSERT_EQ(processor->handlers.size(), 4u);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "DeepLinkEventProcessorConfig: the handler entry null names no handler asset"));
    EXPECT_TRUE(fx.HasLine(LogType::Error,
                           "DeepLinkEventProcessorConfig: the handler entry \"Event Config/Handlers/Missing\" names no handler asset"));
    EXPECT_FALSE(fx.HasLine(LogType::Error, "has no handlers"));

    // Declines answers false, the two empty entries are passed over and Takes answers true, which
    // becomes the result. No frame is run, so the walk must already be complete on return.
    auto walk = processor->Handle(DeepLinkInfo::Create("app://x"), rt::EventArgs::Empty());
    ASSERT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_TRUE(walk.GetResult());
}

TEST_F(ProcessorAssetTest, ABadAssetFailsItsLoadWithAClearError) {
    // The list is given as a bare string. The load logs the exception and yields null instead of
    // throwing it to the caller.
    fx.WriteResource("Event Config/Deep Link Event Processor Config.json", R"({"handlers": "Event Config/Handlers/X"})");
    EXPECT_EQ(Load<DeepLinkEventProcessorConfig>(), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "\"handlers\" must be a list of handler asset paths"));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "failed to find DeepLinkEventProcessorConfig at location Event Config/Deep Link Event Processor Config"));
}

} // namespace
