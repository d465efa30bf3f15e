#pragma once
// The game's sound clips and its sound profiles (asset "Settings/SoundProfiles"). The asset names every
// clip once with its length; a profile names, for each of the game's sounds, which clip it plays. The
// sound service takes the first profile at set-up, and a profile switch copies another one in.
//
//   {"clips": [{"name": "pop_1", "length": 0.4}, ...],
//    "profiles": [{"name": "Classic", "click": "click_1", "pinWheelSound": ["wheel_1", "wheel_2"], ...}],
//    "cash": "cash_1", "music": ["song_1", "song_2"]}
//
// A profile that names a clip the table lacks, a clip named twice, or a negative length is refused.
#include "engine/Ref.h"
#include "engine/ScriptableObject.h"
#include "engine/audio/AudioClip.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace Tessary::Scripts::Sound {

// One set of the game's sounds; a sound the profile leaves out plays nothing.
struct SoundProfile {
    using Clip = engine::Ref<engine::AudioClip>;
    // The asset's "name" of the profile.
    std::string profileName;
    Clip click;
    Clip itemExplosion;
    Clip bombExplosion;
    Clip bonusAppear;
    Clip ballExplosion;
    Clip rocketSound;
    Clip noMatch;
    std::vector<Clip> pinWheelSound;
    Clip dashboardAmbient;
    Clip bubblePop;
    Clip jellySpread;
    Clip loseSound;
    Clip winSound;
    Clip mergeExplosion;
    Clip meteor;
    std::vector<Clip> monster;
    Clip shieldBreak;
};

class SoundProfiles : public engine::ScriptableObject {
public:
    static constexpr const char* kPath = "Settings/SoundProfiles";
    // The clips in the order the asset names them.
    std::vector<engine::Ref<engine::AudioClip>> clips;
    std::vector<SoundProfile> profiles;
    engine::Ref<engine::AudioClip> cash;
    std::vector<engine::Ref<engine::AudioClip>> music;

    // The clip of that name; null when the table has none.
    engine::AudioClip* Clip(const std::string& name) const;
    void Deserialize(const nlohmann::json& data) override;
};

} // namespace Tessary::Scripts::Sound

RT_TYPE_NAME(Tessary::Scripts::Sound::SoundProfiles, "Tessary.Scripts.Sound.SoundProfiles")
