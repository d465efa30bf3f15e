#pragma once
// The two message-center actions that ask the backend for a reward and celebrate it in its window:
//   ActivateMultiplierHandler     "activateMultiplier"      "multiplierId" -> "applyUniqueMultiplier"
//   RedeemVantorPointGiftHandler  "redeemVantorPointsGift"  "giftId"       -> "redeemVantorPointsGift"
// Each instantiates its window from windowTemplate, closes a visible message center, and its task ends
// only once the player is done with the window. A refused code gets its own alert, a failure the
// standard one; either alert's button dismisses the window. A gift that was not redeemed reopens a
// message center that had been open; a multiplier never reopens it. Main thread only.
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "runtime/Enum.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterBaseHandler.h"
#include "sdk/Scripts/FirebaseScripts/ServerResponse.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Popups {
class ActivateMultiplierWindow;
class RedeemVantorPointGiftWindow;
} // namespace VantorSDK::Scripts::Popups

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

class ActivateMultiplierHandler : public NotificationCenterBaseHandler {
public:
    static constexpr const char* kACTIVATE_MULTIPLIER_FUNC = "applyUniqueMultiplier";
    static constexpr const char* kMULTIPLIER_KEY = "multiplierId";

    enum class ServerResponseCode : std::int32_t { Activated = 0, Expired = 1, AlreadyActivated = 2, Unknown = 3 };
    struct MultiplierActivationResult {
        std::optional<float> Multiplier;
    };
    class ActivateMultiplierResponse : public Data::Model::ServerResponse<MultiplierActivationResult, ServerResponseCode> {
    public:
        bool Success() const override { return ResponseCode() == ServerResponseCode::Activated; }

    protected:
        std::string ResultCodeKeyName() const override { return "action"; }
        MultiplierActivationResult ParseResultFrom(const Json& data) const override;
    };
    using Response = std::shared_ptr<Data::Model::IServerResponse<MultiplierActivationResult, ServerResponseCode>>;

    // Editor-set.
    engine::Prefab windowTemplate;

    std::string ActionName() const override { return "activateMultiplier"; }
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args) override;
    rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) override;

    rt::Task<> ActivateMultiplier(std::string multiplierId, NotificationCenterManager* nc);
    static rt::Task<> HandleResponse(Response response, engine::Ref<Popups::ActivateMultiplierWindow> window);

    // "windowTemplate": the window's template path.
    void Deserialize(const nlohmann::json& data) override;
};

class RedeemVantorPointGiftHandler : public NotificationCenterBaseHandler {
public:
    static constexpr const char* kREDEEM_GIFT_FUNC = "redeemVantorPointsGift";
    static constexpr const char* kGIFT_KEY = "giftId";
    // The gift id that rehearses a redemption without the backend (outside the production configuration).
    static constexpr const char* kTEST_GIFT_ID = "test";
    static constexpr int kFAKE_DELAY_MS = 500;
    static constexpr std::int32_t kFAKE_POINTS = 12345;

    enum class ServerResponseCode : std::int32_t { Redeemed = 0, Expired = 1, AlreadyRedeemed = 2 };
    struct RedeemGiftResult {
        std::int32_t PointsRedeemed = 0;
        std::optional<float> Duration;
    };
    class RedeemGiftResponse : public Data::Model::ServerResponse<RedeemGiftResult, ServerResponseCode> {
    public:
        bool Success() const override { return ResponseCode() == ServerResponseCode::Redeemed; }

    protected:
        std::string ResultCodeKeyName() const override { return "action"; }
        RedeemGiftResult ParseResultFrom(const Json& data) const override;
    };
    // The built-in reply of the rehearsal: redeemed, 1000 points, no duration.
    class SuccessResponse : public Data::Model::IServerResponse<RedeemGiftResult, ServerResponseCode> {
    public:
        bool Success() const override { return true; }
        ServerResponseCode ResponseCode() const override { return ServerResponseCode::Redeemed; }
        const RedeemGiftResult& Result() const override { return _result; }

    private:
        RedeemGiftResult _result{1000, std::nullopt};
    };
    using Response = std::shared_ptr<Data::Model::IServerResponse<RedeemGiftResult, ServerResponseCode>>;

    // Editor-set.
    engine::Prefab windowTemplate;

    std::string ActionName() const override { return "redeemVantorPointsGift"; }
    rt::Task<bool> HandleAction(DeepLinking::DeepLinkInfo link, Args args) override;
    rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) override;

    rt::Task<> RedeemGift(std::string giftId, NotificationCenterManager* nc);
    static void HandleResponse(Response response, engine::Ref<Popups::RedeemVantorPointGiftWindow> window,
                               std::optional<std::int32_t> previousPoints, std::optional<std::int32_t> newPoints);

    void Deserialize(const nlohmann::json& data) override;

private:
    // Steps 3 to 7 of a redemption: whether the reply was a success.
    static rt::Task<bool> Redeem(std::string giftId, engine::Ref<Popups::RedeemVantorPointGiftWindow> window);
};

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter

RT_ENUM_NAMES(VantorSDK::Scripts::Dashboard::NotificationCenter::ActivateMultiplierHandler::ServerResponseCode,
              {VantorSDK::Scripts::Dashboard::NotificationCenter::ActivateMultiplierHandler::ServerResponseCode::Activated, "Activated"},
              {VantorSDK::Scripts::Dashboard::NotificationCenter::ActivateMultiplierHandler::ServerResponseCode::Expired, "Expired"},
              {VantorSDK::Scripts::Dashboard::NotificationCenter::ActivateMultiplierHandler::ServerResponseCode::AlreadyActivated,
               "AlreadyActivated"},
              {VantorSDK::Scripts::Dashboard::NotificationCenter::ActivateMultiplierHandler::ServerResponseCode::Unknown, "Unknown"})
RT_ENUM_NAMES(VantorSDK::Scripts::Dashboard::NotificationCenter::RedeemVantorPointGiftHandler::ServerResponseCode,
              {VantorSDK::Scripts::Dashboard::NotificationCenter::RedeemVantorPointGiftHandler::ServerResponseCode::Redeemed, "Redeemed"},
              {VantorSDK::Scripts::Dashboard::NotificationCenter::RedeemVantorPointGiftHandler::ServerResponseCode::Expired, "Expired"},
              {VantorSDK::Scripts::Dashboard::NotificationCenter::RedeemVantorPointGiftHandler::ServerResponseCode::AlreadyRedeemed,
               "AlreadyRedeemed"})
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::ActivateMultiplierHandler,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.ActivateMultiplierHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::RedeemVantorPointGiftHandler,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.RedeemVantorPointGiftHandler")
