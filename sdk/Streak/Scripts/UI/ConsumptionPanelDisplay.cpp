/*
 * Writes the rate before returning, then loads the token icon in a coroutine that logs a failed
 * load, so the task SetupAsync returns stands for the icon alone.
 */
#include "sdk/Streak/Scripts/UI/ConsumptionPanelDisplay.h"

#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/RewardLoader.h"

namespace VantorSDK::Streak::Scripts::UI {

rt::Task<> ConsumptionPanelDisplay::SetupAsync(int dailyConsumptionRate) {
    if (consumptionText) consumptionText->SetText(rt::Format(kDAILY_CONSUMPTION_TEXT_FORMAT, dailyConsumptionRate));
    return LoadIconAsync(engine::Ref<ConsumptionPanelDisplay>(this));
}

rt::Task<> ConsumptionPanelDisplay::LoadIconAsync(engine::Ref<ConsumptionPanelDisplay> self) {
    std::exception_ptr failure;
    // A missing reference becomes a failure like a load error, so both reach the one log call
    // below.
    if (!self->rewardLoader || !self->theme) {
        failure = std::make_exception_ptr(rt::InvalidOperationException("the consumption panel has no reward loader or theme"));
    } else {
        auto load = self->rewardLoader->SetupAsync(self->theme->DailyConsumptionItemRef.get(), Data::DisplayContext::Unclaimed,
                                                   Data::RewardType::StreakTokens, 0);
        // Settle hands the load's exception back as a value instead of throwing it here.
        rt::Settled<QuestRewardDisplay*> loaded = co_await rt::Settle(load);
        failure = loaded.Failure();
    }
    if (failure) VantorSDK::Scripts::Logging::ULog::Log(failure, "ConsumptionPanelDisplay", false, true);
}

} // namespace VantorSDK::Streak::Scripts::UI
