/*
 * Builds the panel's banners in coroutines and animates them on demand. Initialize starts a
 * routine that waits for the banner list, then runs the top and small builders one after the
 * other, each waiting for its pictures before it creates objects. Finished groups are appended to
 * _bannerTransformsList, whose order later decides when PopButtons shows them. The button appears
 * at the end, unless the small builder has set _smallBannersFailed.
 */
#include "sdk/Scripts/CrossPromotion/VantorGamesHandler.h"

#include "SharedSDK/Scripts/Extensions/TextureExtensions.h"
#include "engine/Time.h"
#include "engine/YieldInstruction.h"
#include "engine/ui/Button.h"
#include "sdk/Scripts/CrossPromotion/Banner.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionCheck.h"
#include "sdk/Scripts/Data/Cache/WaitForTextureDownload.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <algorithm>
#include <memory>

namespace VantorSDK::Scripts::CrossPromotion {

using Extensions::YieldInstructions::WaitForTextureDownload;
using Logging::ULog;

namespace {
const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<VantorGamesHandler>(); }

// The failure of a finished download, for the log.
std::exception_ptr FailureOf(const WaitForTextureDownload& wait) {
    try {
        (void)wait.Result();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

void SetScale(engine::RectTransform* banner, float scale) { banner->SetLocalScale({scale, scale, 1}); }
} // namespace

// Hides the button until the build has succeeded; the click listener is attached beforehand, so
// showing the button is all that remains to be done.
void VantorGamesHandler::Awake() {
    _crossPromotionCheck = CrossPromotionCheck::Instance();
    if (moreVantorGamesButton) {
        if (auto* button = moreVantorGamesButton->GetComponent<engine::Button>())
            button->onClick += rt::Delegate<>::Member<&VantorGamesHandler::PopButtons>(this);
        moreVantorGamesButton->SetActive(false);
    }
}

// The flag is not cleared when the build ends, so a later call logs a warning and adds no second
// set of groups.
void VantorGamesHandler::Initialize() {
    if (_initializing) {
        ULog::LogWarning("VantorGamesHandler: already initializing");
        return;
    }
    _initializing = true;
    StartCoroutine(WaitForCrossPromotionBanners(engine::Ref<VantorGamesHandler>(this)));
}

// Checks once per frame, without a time limit, until the list exists and its banners are ready.
// Yielding a builder routine suspends this one until the builder has finished, which keeps the top
// group ahead of the small ones.
engine::Routine VantorGamesHandler::WaitForCrossPromotionBanners(engine::Ref<VantorGamesHandler> self) {
    engine::Ref<CrossPromotionCheck> list = self->_crossPromotionCheck;
    while (!list || !list->BannersReady()) co_yield nullptr;
    // A copy, so the entry stays the same while this routine is suspended.
    const Data::Model::CrossPromotionFile top = list->TopBannerFile;
    if (top.IsEmpty() || list->SmallBannerList().empty()) {
        ULog::Log("No vantor games to advertise");
        co_return;
    }
    co_yield CreateTopBanner(self, top);
    co_yield CreateSmallBanners(self);
    // A routine returns no value to its caller, so the failure is passed through this member. A
    // failed top banner does not set it.
    if (self->_smallBannersFailed) co_return;
    if (self->moreVantorGamesButton) self->moreVantorGamesButton->SetActive(true);
    ULog::Log("VantorGamesHandler: top banner " + top.Url().value_or("") + ", " + top.BundleId().value_or("") + ", " +
              top.LandingUrl().value_or(""));
}

// Without a container the group is placed under this component's own transform.
engine::GameObject* VantorGamesHandler::CreateBannerGroup(const std::string& groupTemplate) {
    return engine::Object::Instantiate(groupTemplate, vantorGamesContainer ? vantorGamesContainer->transform() : transform());
}

engine::RectTransform* VantorGamesHandler::AddBanner(engine::GameObject* group, const std::string& bannerTemplate,
                                                     engine::Texture2D* picture, const Data::Model::CrossPromotionFile& file) {
    auto* object = engine::Object::Instantiate(bannerTemplate, group->transform());
    auto* banner = object ? object->GetComponent<Banner>() : nullptr;
    // Stops with the template's name when it cannot be used, since the rest of the build needs the
    // Banner component.
    if (!banner) throw rt::InvalidOperationException("the banner template '" + bannerTemplate + "' carries no Banner");
    banner->CreateBanner(SharedSDK::Scripts::Extensions::TextureExtensions::ToSprite(picture, 100), file.BundleId().value_or(""),
                         file.LandingUrl().value_or(""));
    return dynamic_cast<engine::RectTransform*>(object->transform());
}

engine::Routine VantorGamesHandler::CreateTopBanner(engine::Ref<VantorGamesHandler> self, Data::Model::CrossPromotionFile fromFile) {
    auto wait = std::make_shared<WaitForTextureDownload>(fromFile.Url(), true);
    co_yield wait;
    // The group is created only after the download succeeds, so a failure leaves no empty group
    // and the first small group takes position 0.
    if (!wait->Success()) {
        ULog::LogError("couldn't create top banner because download failed");
        Log().Log(FailureOf(*wait), "CreateTopBanner");
        co_return;
    }
    auto* group = self->CreateBannerGroup(self->topGroupTemplate);
    self->_bannerTransformsList.push_back({self->AddBanner(group, self->topBannerTemplate, wait->Result(), fromFile)});
}

engine::Routine VantorGamesHandler::CreateSmallBanners(engine::Ref<VantorGamesHandler> self) {
    const std::vector<Data::Model::CrossPromotionFile> entries = self->_crossPromotionCheck->SmallBannerList();
    // Steps through the entries in pairs: five entries give i = 0, 2 and 4 with counts 2, 2 and 1.
    for (size_t i = 0; i < entries.size(); i += 2) {
        const size_t count = std::min<size_t>(2, entries.size() - i);
        std::vector<std::shared_ptr<WaitForTextureDownload>> pictures;
        for (size_t j = 0; j < count; ++j) pictures.push_back(std::make_shared<WaitForTextureDownload>(entries[i + j].Url(), true));
        // Both pictures must succeed before the group is created, so a failure leaves no
        // half-filled group. Groups from earlier pairs stay in the list.
        for (size_t j = 0; j < count; ++j) {
            auto picture = pictures[j];
            co_yield picture;
            if (!picture->Success()) {
                Log().Log(FailureOf(*picture), "CreateSmallBanners");
                self->_smallBannersFailed = true;
                co_return;
            }
        }
        auto* group = self->CreateBannerGroup(self->smallGroupTemplate);
        std::vector<engine::Ref<engine::RectTransform>> banners;
        for (size_t j = 0; j < count; ++j)
            banners.emplace_back(self->AddBanner(group, self->smallBannerTemplate, pictures[j]->Result(), entries[i + j]));
        self->_bannerTransformsList.push_back(std::move(banners));
    }
}

// Banners of one group share a delay and pop together. Position 0 waits 0.15 + 0.08 × 1 = 0.23 s,
// position 1 waits 0.31 s.
void VantorGamesHandler::PopButtons() {
    for (size_t k = 0; k < _bannerTransformsList.size(); ++k) {
        const float delay = kBUTTON_POP_INITIAL_DELAY + kBUTTON_POP_DELAY * static_cast<float>(k + 1);
        for (const auto& banner : _bannerTransformsList[k]) {
            if (!banner) continue;
            // Hidden until its turn; the routine runs on this handler, not on the inactive banner.
            banner->gameObject()->SetActive(false);
            StartCoroutine(ButtonPop(banner, delay));
        }
    }
}

engine::Routine VantorGamesHandler::ButtonPop(engine::Ref<engine::RectTransform> button, float delayAmount) {
    if (delayAmount > 0) co_yield engine::WaitForSeconds(delayAmount);
    if (!button) co_return;
    // Scaled down before activation, so the banner does not appear at its old size for a frame.
    SetScale(button.Get(), kBUTTON_POP_IN);
    button->gameObject()->SetActive(true);
    static constexpr float kPhases[2][2] = {{kBUTTON_POP_IN, kBUTTON_POP_OUT}, {kBUTTON_POP_OUT, 1.0f}};
    for (int phase = 0; phase < 2; ++phase) {
        const float from = kPhases[phase][0], to = kPhases[phase][1];
        float timer = 0;
        while (timer <= kBUTTON_POP_TIME) {
            // Checked again after each wait, as the banner may have been destroyed meanwhile.
            if (!button) co_return;
            // Linear between the phase's two ends: halfway through the first, 0.7 + 0.38 × 0.5 =
            // 0.89.
            SetScale(button.Get(), from + (to - from) * std::clamp(timer / kBUTTON_POP_TIME, 0.0f, 1.0f));
            co_yield engine::WaitForEndOfFrame();
            timer += engine::Time::deltaTime();
        }
    }
    // The last step of the loop may fall short of the end. With 0.1 s frames it stops at a timer
    // of 0.1, a scale of about 1.03, so the exact 1 is set here.
    if (button) SetScale(button.Get(), 1);
}

} // namespace VantorSDK::Scripts::CrossPromotion
