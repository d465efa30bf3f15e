#pragma once
// Switches target objects on when the factor reaches the threshold and off below it (or the other way
// round with invertThreshold). The decision is applied in the next frame.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "sdk/Scripts/UI/ChangeByFactor.h"

#include <vector>

namespace VantorSDK::Scripts::UI {

class DeactivateObjectByFactor : public ChangeByFactor {
public:
    float threshold = 0.5f;
    bool invertThreshold = false;
    std::vector<engine::Ref<engine::GameObject>> targets;

    bool MakeActive() const { return _makeActive; }
    bool NeedUpdate() const { return _needUpdate; }

    void Update() override;

protected:
    void ApplyFactor(float normalizedFactor) override;

private:
    bool _makeActive = true;
    bool _needUpdate = false;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::DeactivateObjectByFactor,
             "VantorSDK.Scripts.UI.DeactivateObjectByFactor")
