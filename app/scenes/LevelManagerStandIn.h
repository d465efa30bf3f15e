#pragma once
// The game scene's level until the puzzle's level manager is part of the program: it reports the level
// through the lifecycle contract in the level manager's order (loaded when it starts; start, playing and
// the Playing state once the loading screen is gone), and Win() ends it as a won level does (complete,
// then win).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"

namespace app::scenes {

class LevelManagerStandIn : public engine::Component {
public:
    static LevelManagerStandIn* Instance() { return _instance->Get(); }

    bool IsPlaying() const { return _playing; }
    bool IsOver() const { return _over; }
    // Ends the level as won; false unless it is being played.
    bool Win();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool _started = false;
    bool _playing = false;
    bool _over = false;
    static inline engine::RunStatic<engine::Ref<LevelManagerStandIn>> _instance;
};

} // namespace app::scenes
