/*
 * Checks the text that GetListenerString builds from an event, from an invocation list and from a
 * single delegate. One member listener and one static function subscribe to the same event, so
 * both kinds of target show up in one expected string. Null pointers and empty sources are tested
 * apart, and each must give an empty text.
 */
#include "SharedSDK/Scripts/Extensions/DelegateExtensions.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Extensions::DelegateExtensions;

namespace DelegateExtensionsSample {
class ScoreBoard {
public:
    virtual ~ScoreBoard() = default;
    void OnScored(int) {}
};
void LogScore(int) {}
} // namespace DelegateExtensionsSample

RT_TYPE_NAME(DelegateExtensionsSample::ScoreBoard, "Tessary.Scripts.Samples.ScoreBoard")

TEST(DelegateExtensionsTest, ListsOneLinePerListenerWithAnEmptyTargetForStaticOnes) {
    using Handler = rt::Delegate<int>;
    DelegateExtensionsSample::ScoreBoard board;
    rt::Event<int> scored;
    scored += Handler::Member<&DelegateExtensionsSample::ScoreBoard::OnScored>(&board);
    // A static function has no object to name, so its line ends right after "Target: ".
    // Subscription order sets the order of the lines.
    scored += Handler::Static<&DelegateExtensionsSample::LogScore>();

    EXPECT_EQ(DelegateExtensions::GetListenerString(scored),
              "Name: OnScored, Target: ScoreBoard\nName: LogScore, Target: ");
    auto list = scored.GetInvocationList();
    EXPECT_EQ(DelegateExtensions::GetListenerString(list), DelegateExtensions::GetListenerString(scored));
    EXPECT_EQ(DelegateExtensions::GetListenerString(list.front()), "Name: OnScored, Target: ScoreBoard");
}

TEST(DelegateExtensionsTest, NullAndEmptyListsGiveTheEmptyText) {
    // The typed pointers tell the call whether an event or a list is meant; a bare nullptr could
    // not.
    const rt::Event<int>* noEvent = nullptr;
    const std::vector<rt::Delegate<>>* noList = nullptr;
    rt::Event<> empty;
    EXPECT_EQ(DelegateExtensions::GetListenerString(noEvent), "");
    EXPECT_EQ(DelegateExtensions::GetListenerString(noList), "");
    EXPECT_EQ(DelegateExtensions::GetListenerString(empty), "");
    EXPECT_EQ(DelegateExtensions::GetListenerString(rt::Delegate<>()), "");
}
