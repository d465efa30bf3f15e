#pragma once
// A view of the navigation package: a screen part shown and hidden by its behaviours, found by
// category and name. An animated show or hide takes its preset's duration in unscaled time (no preset:
// it ends at once); an instant one ends at once. A view set to deactivate its object when hidden does
// so once hidden, and a show switches the object on again first.
#include "engine/Component.h"
#include "platform/navigation/AnimationPresets.h"
#include "platform/navigation/GameEventMessage.h"
#include "runtime/Event.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::navigation {

enum class VisibilityState { Visible = 0, Hidden = 1, Showing = 2, Hiding = 3 };
const char* ToString(VisibilityState state);

class View : public engine::Component {
public:
    // Set by scene builders.
    std::string category = "General";
    std::string viewName;
    std::optional<AnimationPreset> showAnimation;
    std::optional<AnimationPreset> hideAnimation;
    bool deactivateGameObjectWhenHidden = false;
    // The game-event message that shows the view (none: only code shows it). Heard from the view's wake
    // to its destruction, so a view hidden with its object deactivated still comes back on it.
    std::string showOnMessage;
    // The game-event messages that hide the view, heard as showOnMessage is.
    std::vector<std::string> hideOnMessages;
    // Hidden from its start on (deactivated too when so set) until a message or code shows it: a view
    // whose screen sets itself up each time it is enabled.
    bool startHidden = false;

    // Raised when a show has finished.
    rt::Event<> becameVisible;
    rt::Event<> becameHidden;

    void Show(bool instantAction = false);
    void Hide(bool instantAction = false);
    VisibilityState visibility() const { return _visibility; }
    bool IsVisible() const { return _visibility == VisibilityState::Visible; }
    bool IsHidden() const { return _visibility == VisibilityState::Hidden; }
    bool IsShowing() const { return _visibility == VisibilityState::Showing; }
    bool IsHiding() const { return _visibility == VisibilityState::Hiding; }

    // Loads the show or hide preset by category and name (a missing preset leaves the animation out).
    void SetShowPreset(const std::string& presetCategory, const std::string& presetName);
    void SetHidePreset(const std::string& presetCategory, const std::string& presetName);

    // Every view of that category and name in the loaded scenes, inactive ones included.
    static std::vector<View*> Find(const std::string& category, const std::string& name);
    // Shows or hides every such view; false when there is none.
    static bool ShowView(const std::string& category, const std::string& name, bool instantAction = false);
    static bool HideView(const std::string& category, const std::string& name, bool instantAction = false);

    void Update() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Enters Showing or Hiding for the animation's duration (none: it finishes at once).
    void Begin(VisibilityState transition, const std::optional<AnimationPreset>& animation);
    void Finish();

    void OnMessage(GameEventMessage message);

    VisibilityState _visibility = VisibilityState::Visible;
    bool _listening = false;
    double _endsAt = 0;
};

} // namespace platform::navigation
