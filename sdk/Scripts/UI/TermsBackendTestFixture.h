#pragma once
// Test support: the backend connection's fixture with the player's agreement to the terms, which the
// terms agreement of this folder records.
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/UI/TermsAgreement.h"

namespace VantorSDK::Scripts::FirebaseScripts::backendtest {

class TermsBackendTestFixture : public BackendTestFixture {
protected:
    void AgreeToTerms() { General::TermsAgreement::Instance()->RecordTermsAgreement(); }
};

} // namespace VantorSDK::Scripts::FirebaseScripts::backendtest
