#pragma once
// Relays the pointer's down, up and click on this object as events that screens wire up; with _logging
// each is logged before it is raised.
#include "engine/Component.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Gestures {

class PointerEvents : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
public:
    // Editor fields.
    rt::Event<> onPointerDown, onPointerUp, onPointerClick;
    bool _logging = false;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    void Relay(const char* line, rt::Event<>& event);
};

} // namespace VantorSDK::Scripts::Gestures

RT_TYPE_NAME(VantorSDK::Scripts::Gestures::PointerEvents, "VantorSDK.Scripts.Gestures.PointerEvents")
