#pragma once
// Which sign-in methods an e-mail address has.
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Data::Model {

class ProviderInfo {
public:
    ProviderInfo(bool hasPassword, bool hasGoogle, bool hasFacebook, bool hasApple);

    // All four false: what a failed question answers.
    static const ProviderInfo& Invalid();

    bool HasPassword() const { return _hasPassword; }
    bool HasGoogle() const { return _hasGoogle; }
    bool HasFacebook() const { return _hasFacebook; }
    bool HasApple() const { return _hasApple; }
    bool IsValid() const { return _hasPassword || _hasGoogle || _hasFacebook || _hasApple; }

    bool operator==(const ProviderInfo&) const = default;

private:
    bool _hasPassword;
    bool _hasGoogle;
    bool _hasFacebook;
    bool _hasApple;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::ProviderInfo, "VantorSDK.Scripts.Data.Model.ProviderInfo")
