/*
 * Reads the sound table in two stages: first the clips, each created once from its name and
 * length, then the profiles, the cash clip and the music, which refer to those clips by name. Clip
 * does the lookup for both stages, as the duplicate check in the first and as the resolver in the
 * second. The profiles therefore share the table's clips and create none of their own.
 */
#include "game/Scripts/Sound/SoundProfile.h"

#include "game/Scripts/Utils/JsonRead.h"

namespace Tessary::Scripts::Sound {

// Searches in order and returns the first match. Deserialize refuses repeated names, so there is
// at most one.
engine::AudioClip* SoundProfiles::Clip(const std::string& name) const {
    for (const auto& clip : clips)
        if (clip && clip->name() == name) return clip.Get();
    return nullptr;
}

void SoundProfiles::Deserialize(const nlohmann::json& data) {
    Utils::JsonRead read(data, "SoundProfiles");
    // The old clips must go first, or a second read would find its own names among them and refuse
    // them as duplicates.
    clips.clear();
    profiles.clear();
    music.clear();
    for (const auto& entry : read.Array("clips")) {
        Utils::JsonRead clip(entry, "SoundProfiles clip");
        std::string name;
        float length = 0;
        clip.String("name", name);
        clip.Float("length", length);
        if (name.empty()) clip.Fail("name", "a clip name");
        if (length < 0) clip.Fail("length", "a length of 0 or more");
        // Runs before the clip is added; afterwards the lookup would find the new clip itself.
        if (Clip(name)) clip.Fail("name", "a clip name not given before");
        clips.emplace_back(engine::AudioClip::Create(name, length));
    }
    // Resolves one optional sound. An absent or empty name gives an empty reference, while a name
    // that no clip has is an error. The clips must all be read before this is used.
    auto named = [this](const Utils::JsonRead& from, const char* key) -> engine::Ref<engine::AudioClip> {
        std::string name;
        from.String(key, name);
        if (name.empty()) return {};
        engine::AudioClip* clip = Clip(name);
        if (!clip) from.Fail(key, "the name of a clip of the table");
        return engine::Ref<engine::AudioClip>(clip);
    };
    // The same for a list: an absent key gives an empty list, but each entry present must name a
    // clip. The type is written out in full because Clip is a method in this class.
    auto namedList = [this](const Utils::JsonRead& from, const char* key) {
        std::vector<engine::Ref<engine::AudioClip>> list;
        if (!from.Has(key)) return list;
        for (const auto& entry : from.Array(key)) {
            // An entry that is not a string becomes null and fails with the same message as an
            // unknown name; get would throw its own error.
            engine::AudioClip* clip = entry.is_string() ? Clip(entry.get<std::string>()) : nullptr;
            if (!clip) from.Fail(key, "names of clips of the table");
            list.emplace_back(clip);
        }
        return list;
    };
    for (const auto& entry : read.Array("profiles")) {
        Utils::JsonRead from(entry, "SoundProfiles profile");
        SoundProfile profile;
        from.String("name", profile.profileName);
        profile.click = named(from, "click");
        profile.itemExplosion = named(from, "itemExplosion");
        profile.bombExplosion = named(from, "bombExplosion");
        profile.bonusAppear = named(from, "bonusAppear");
        profile.ballExplosion = named(from, "ballExplosion");
        profile.rocketSound = named(from, "rocketSound");
        profile.noMatch = named(from, "noMatch");
        profile.pinWheelSound = namedList(from, "pinWheelSound");
        profile.dashboardAmbient = named(from, "dashboardAmbient");
        profile.bubblePop = named(from, "bubblePop");
        profile.jellySpread = named(from, "jellySpread");
        profile.loseSound = named(from, "loseSound");
        profile.winSound = named(from, "winSound");
        profile.mergeExplosion = named(from, "mergeExplosion");
        profile.meteor = named(from, "meteor");
        profile.monster = namedList(from, "monster");
        profile.shieldBreak = named(from, "shieldBreak");
        profiles.push_back(std::move(profile));
    }
    // These two sit at the top level of the asset, beside the profiles, so switching profiles does
    // not change them.
    cash = named(read, "cash");
    music = namedList(read, "music");
}

} // namespace Tessary::Scripts::Sound
