/*
 * Sends the three pointer callbacks through Relay, each with its own log text and event. The
 * pointer data is not passed on, so listeners learn that something happened but not where.
 */
#include "sdk/Scripts/Gestures/PointerEvents.h"

#include "engine/Console.h"

namespace VantorSDK::Scripts::Gestures {

void PointerEvents::Relay(const char* line, rt::Event<>& event) {
    if (_logging) engine::Console::Log(line, this);
    event.Raise();
}

void PointerEvents::OnPointerDown(engine::PointerEventData&) { Relay("PointerEvents::PointerDown()", onPointerDown); }
void PointerEvents::OnPointerUp(engine::PointerEventData&) { Relay("PointerEvents::PointerUp()", onPointerUp); }
void PointerEvents::OnPointerClick(engine::PointerEventData&) { Relay("PointerEvents::PointerClick()", onPointerClick); }

} // namespace VantorSDK::Scripts::Gestures
