#pragma once
// The out-of-moves offer, shown when the moves are spent with targets still open (state Prefailed).
// Continue (for coins, or through the advert gate) adds moves and plays on; Cancel hides the offer and
// only then ends the level as lost (GameOver, whose "lose" popup is final).
#include "engine/Ref.h"
#include "game/Scripts/GameGUI/GUICounter.h"
#include "game/Scripts/GameGUI/Popups/Popup.h"
#include "game/Scripts/Settings/KVGameSettings.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::GameGUI {

class OutOfMoves : public Popup {
public:
    // Shows the settings' continuePrice.
    engine::Ref<GUICounter> coinsPriceGUI;
    // Loaded from "Settings/GameSettings" when the popup wakes, unless set.
    engine::Ref<Settings::KVGameSettings> gameSettings;
    // Moves the advert-gated Continue adds.
    int movesRewarded = 5;

    // Charges continuePrice through the game manager; on success like Continue, else the offer stays.
    void BuyContinue();
    // Adds the settings' movesContinue, plays on and hides.
    void Continue();
    void OnRewarded() { Continue(); }
    // Through the advert gate of the game handler.
    void WatchAdToContinue();
    // Hides; once hidden the level is lost.
    void CancelContinue();
    // As Cancel, then the back button's click.
    void BackButton() override;

    void Awake() override;

private:
    void PlayOn(int addedMoves);
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::OutOfMoves, "Tessary.Scripts.GameGUI.OutOfMoves")
