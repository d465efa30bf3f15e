#pragma once
// What the editor places in the "dashboard" scene: the dashboard controller with every reference it
// reads (the points box, party power, multiplier, the cash-out buttons and their marks, the two play
// buttons and the play countdown, the more-games panel, the version line), the play entry and the
// loader to "loading", the views of the UI controller, the account screen, the follow feature and the
// level changer. Buttons carry the names the session and the reader look for.
namespace app::scenes {

void BuildDashboard();

} // namespace app::scenes
