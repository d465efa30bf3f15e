// The development session's follow run: the dashboard's follow button pressed and the confirmation's
// Open pressed as a player would (the network's page opened, the follow reported), the app losing focus
// while the player is away and regaining it, the reward configuration refreshed as on the player's return,
// the reward window's claim pressed, and the balance's count-up reported.
#include "app/DevelopmentSession.h"
#include "app/SessionSteps.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Follow Feature/FollowButton.h"
#include "sdk/Scripts/Follow Feature/FollowButtonManager.h"
#include "sdk/Scripts/Logging/LogRedaction.h"

#include <cmath>

namespace app {

namespace {

using VantorSDK::Scripts::FollowFeature::FollowButton;
using VantorSDK::Scripts::FollowFeature::FollowButtonManager;
using namespace steps;

// Children already marked for destruction can still be found under the manager, so they are passed
// over; null means no usable button is left.
FollowButton* LiveButton(FollowButtonManager& manager) {
    for (auto* button : manager.GetComponentsInChildren<FollowButton>(false))
        if (!button->gameObject()->IsDestroying()) return button;
    return nullptr;
}

} // namespace

// Each phase waits for a condition within the step's frame limit, and a phase that fails throws,
// which ends the run there. The later phases rely on the state left by the earlier ones, so their
// order matters.
rt::BoundTask<> DevelopmentSession::FollowStep(engine::Ref<DevelopmentSession> self) {
    std::function<bool()> offered = [] {
        auto* manager = FollowButtonManager::Instance();
        // A button counts only once the manager's pending work has ended, so one offered in the
        // middle of a refresh is not taken.
        return manager && manager->pending.IsCompleted() && LiveButton(*manager);
    };
    auto offering = WaitFrames(std::move(offered), self->stepFrameLimit);
    bool shown = co_await offering;
    if (!shown) throw rt::TimeoutException("the dashboard offered no follow button");
    engine::Ref<FollowButtonManager> manager(FollowButtonManager::Instance());
    const auto& network = manager->CurrentNetwork();
    self->Say("follow button: " + network.Network() + " (" + (network.AllowFollow() ? "follow" : "visit") + "), reward " +
              std::to_string(network.RewardAmount()));
    LiveButton(*manager.Get())->button->Click();
    // Stays empty when the window has no label named "Message"; if there were several, the last
    // one would win.
    std::string message;
    for (auto* label : manager->alertWindow->GetComponentsInChildren<engine::TextLabel>(true))
        if (label->gameObject()->name() == "Message") message = label->text();
    self->Say("confirmation: " + message);
    // The count is taken before Open is pressed and compared straight after, with no wait between,
    // so the page must open during the press itself. With 3 addresses before, exactly 4 must
    // follow; none or two more is an error.
    const size_t opened = engine::Application::openedURLs().size();
    PressUnder(manager->alertWindow.Get()->transform(), "Button - Open", "the follow confirmation");
    if (engine::Application::openedURLs().size() != opened + 1) throw rt::InvalidOperationException("the network's page did not open");
    // The address passes through the log redaction before it is said, so the raw one should not be
    // put into this line.
    self->Say("opened " + VantorSDK::Scripts::Logging::LogRedaction::WithoutQueryValues(engine::Application::openedURLs().back()));
    // The player is on the network's page meanwhile.
    engine::Engine::Current().NotifyFocus(false);
    // Focus stays lost until the follow's pending work ends. The predicate also ends when the
    // manager is gone, rather than using up the frame limit.
    std::function<bool()> reported = [manager] { return !manager || manager->pending.IsCompleted(); };
    auto reporting = WaitFrames(std::move(reported), self->stepFrameLimit);
    bool done = co_await reporting;
    // Completed work alone does not prove success: an alert on screen counts as a failure, and its
    // title goes into the exception.
    if (!done || !ShownAlertTitle().empty())
        throw rt::InvalidOperationException("the follow was not reported: " + ShownAlertTitle());
    self->Say("follow reported; the app lost focus");
    engine::Engine::Current().NotifyFocus(true);
    // Back in the app, the dashboard refreshes with the server's pending reward.
    VantorSDK::Scripts::Data::UserDataManager::Instance()->UpdateUserRewardConfigFireAndForget(true);
    // The refresh above is not awaited here, so its effect is recognised by the reward window
    // becoming visible.
    std::function<bool()> thanked = [manager] { return !manager || manager->RewardWindowVisible(); };
    auto thanking = WaitFrames(std::move(thanked), self->stepFrameLimit);
    bool window = co_await thanking;
    if (!window) throw rt::TimeoutException("the reward window did not show after the app regained focus");
    std::string title, amount;
    for (auto* label : manager->rewardWindow->GetComponentsInChildren<engine::TextLabel>(true)) {
        if (label->gameObject()->name() == "Title") title = label->text();
        if (label->gameObject()->name() == "amount") amount = label->text();
    }
    self->Say("focus regained; reward window: " + title + " " + amount + " points");
    // Read before the claim is pressed, since the press starts the change that is to be measured.
    // The cast drops the fraction, so 120.7 is reported as 120.
    const int from = static_cast<int>(manager->CurrentNumber);
    // The claim button is found by position, as the first child of the reward window, so
    // reordering that window's children breaks this step.
    manager->rewardWindow->transform()->GetChild(0)->gameObject()->GetComponent<engine::Button>()->Click();
    const float started = engine::Time::time();
    // All three conditions are needed: the pending test keeps two equal numbers from ending the
    // wait while the claim still runs, and the difference allows for fractions. Against a target
    // of 150, 149.5 is settled and 149 is not.
    std::function<bool()> counted = [manager] {
        return !manager || (manager->pending.IsCompleted() && !manager->PointsChanging() &&
                            std::fabs(manager->CurrentNumber - manager->DesiredNumber()) < 1);
    };
    auto counting = WaitFrames(std::move(counted), self->stepFrameLimit);
    bool settled = co_await counting;
    if (!settled || !ShownAlertTitle().empty()) throw rt::InvalidOperationException("the claim did not count up: " + ShownAlertTitle());
    // The time runs from just after the click in game time, so it includes the wait for the claim
    // as well as the counting.
    self->Say("claimed: balance counted up from " + std::to_string(from) + " to " +
              std::to_string(static_cast<int>(manager->CurrentNumber)) + " in " +
              rt::Format("{:.1f}", engine::Time::time() - started) + " s, showing " +
              (manager->NumPoints ? manager->NumPoints->text() : std::string("nothing")));
    // The run hides the reward window itself once the balance has been reported.
    manager->SetRewardWindowVisible(false);
}

} // namespace app
