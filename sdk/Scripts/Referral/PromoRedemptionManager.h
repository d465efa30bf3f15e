#pragma once
// The promo-code form, and the typed reply of "vantorsdk-resolveBuid", which promo codes, referral
// tokens and Discord verification codes all go to with the code under "buid". Every user of the reply
// picks its failure text by ErrorText: a table of eight texts by code, and the text of Unknown for
// every code from 8 on.
//
// The form: the input field, the loading screen that covers it while a code is redeemed (from the
// submit until the outcome's button is pressed) and the submit button, interactable exactly while the
// field holds text. Signed out, a submit sends nothing. Codes never reach a log line.
#include "engine/Ref.h"
#include "runtime/BoundTask.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/FirebaseScripts/ServerResponse.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class InputField;
} // namespace engine
namespace platform::backend {
class FirebaseAuth;
}
namespace VantorSDK::Scripts::FirebaseScripts {
class FirebaseManager;
}

namespace VantorSDK::Scripts::Referral {

class PromoRedemptionManager : public General::SingleInstance<PromoRedemptionManager> {
public:
    enum class PromoResponseCode : std::int32_t {
        SelfRefer = 0,
        Unknown = 1,
        ReferralNotFound = 2,
        AlreadyActivated = 3,
        AlreadyReferred = 4,
        UnknownError = 5,
        DeadlineExceeded = 6,
        DiscordIDNotFound = 7,
        VantorEmailAlreadyVerified = 8,
        VantorEmailNotFound = 9,
        Success = 10,
        DiscordVerificationSuccess = 11,
    };
    struct PromoResult {
        std::optional<std::string> Action; // a link to open after success
        std::optional<std::string> Code;
        std::optional<std::string> Message; // the server's, never shown
    };
    class PromoResponse : public Data::Model::ServerResponse<PromoResult, PromoResponseCode> {
    public:
        PromoResponse();
        bool Success() const override;

    protected:
        std::string ResultCodeKeyName() const override { return "code"; }
        // Each entry a text or absent; another type is an InvalidCastException.
        PromoResult ParseResultFrom(const Json& data) const override;
    };
    using Response = std::shared_ptr<Data::Model::IServerResponse<PromoResult, PromoResponseCode>>;

    static constexpr const char* PROMO_REDEMPTION_FUNC = "vantorsdk-resolveBuid";
    static constexpr const char* kErrorWhileRedeeming = "An error occurred while trying to redeem code.";
    // The player-facing text of a failure code.
    static std::string ErrorText(PromoResponseCode code);
    // Sends a code to "vantorsdk-resolveBuid". Fails as the call does, and for a successful reply whose
    // result cannot be read.
    static rt::Task<Response> ResolveAsync(std::string code);
    // The "action" link of a successful reply; empty when absent or empty.
    static std::string ActionOf(const Response& reply);
    // Opens a reply's action link in the platform's browser when it is a web address; another is logged
    // and left shut. The line shows the link's query keys only.
    static void OpenAction(const std::string& action, const std::string& owner);
    // The alert that ends a redemption: title, message and one "Okay", which runs onOkay and then opens
    // the action link (OpenAction) when there is one.
    static void ShowOutcome(const std::string& title, const std::string& message, const std::string& action,
                            std::function<void()> onOkay, const std::string& owner);

    // Editor fields.
    engine::Ref<engine::InputField> promoCodeInputField;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::Button> submitButton;

    // The last redemption started (tests wait on it).
    rt::Task<void> pending;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Bound to the submit button: an empty code means the field's text. Not awaited.
    void SubmitPromoCode(const std::string& code = {});
    bool IsSignedIn() const;
    // The two success alerts.
    void DefaultResponseHandler(const Response& reply, const std::string& promoCode);
    void DiscordResponseHandler(const Response& reply, const std::string& promoCode);

private:
    rt::BoundTask<void> Initialize();
    rt::BoundTask<void> Redeem(std::string code);
    void SuccessAlert(const Response& reply, const char* message);
    void FailureAlert(const std::string& message);
    void Close(bool clearField);

    engine::Ref<FirebaseScripts::FirebaseManager> _firebaseManager;
    std::shared_ptr<platform::backend::FirebaseAuth> _auth;
};

} // namespace VantorSDK::Scripts::Referral

RT_TYPE_NAME(VantorSDK::Scripts::Referral::PromoRedemptionManager, "VantorSDK.Scripts.Referral.PromoRedemptionManager")
RT_ENUM_NAMES(VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode,
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::SelfRefer, "SelfRefer"},
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::Unknown, "Unknown"},
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::ReferralNotFound, "ReferralNotFound"},
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::AlreadyActivated, "AlreadyActivated"},
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::AlreadyReferred, "AlreadyReferred"},
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::UnknownError, "UnknownError"},
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::DeadlineExceeded, "DeadlineExceeded"},
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::DiscordIDNotFound, "DiscordIDNotFound"},
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::VantorEmailAlreadyVerified, "VantorEmailAlreadyVerified"},
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::VantorEmailNotFound, "VantorEmailNotFound"},
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::Success, "Success"},
              {VantorSDK::Scripts::Referral::PromoRedemptionManager::PromoResponseCode::DiscordVerificationSuccess, "DiscordVerificationSuccess"})
