#pragma once
// What the development session's player does with the screens: waits frame by frame for what they show,
// presses buttons, types into fields and answers the alert panel, as a player's taps would.
#include "runtime/Task.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Component;
class InputField;
} // namespace engine
namespace VantorSDK::Scripts::Popups {
class Alert;
}

namespace app::steps {

// Waits frame by frame until the condition holds; false at the frame limit.
rt::Task<bool> WaitFrames(std::function<bool()> condition, int limit);

// Presses an interface button of the open scenes.
void Press(const std::string& name);
// Presses the button of that name showing under root; where names the screen in the error.
void PressUnder(engine::Component* root, const std::string& name, const std::string& where);
// Replaces the field's text by typing it.
void TypeInto(engine::InputField* field, const std::string& text);

// The alert showing now, or none.
std::shared_ptr<VantorSDK::Scripts::Popups::Alert> ShownAlert();
// The title of the alert showing now ("" when none shows).
std::string ShownAlertTitle();
// Presses the alert panel's positive button (the only button of most alerts); false when none shows.
bool PressAlertButton();

// The address the message center's web view shows, without its query (the page's own parameters stay
// out of the log); "none" before a page has loaded.
std::string MessageCenterPage();
// Its path alone ("/nc/push/2/"): the media host's port differs from run to run.
std::string MessageCenterPagePath();

// The player is signed in, as the SDK's user data sees it.
bool SignedIn();
// The balance of the reward configuration the SDK holds now (0 without one).
int Balance();

} // namespace app::steps
