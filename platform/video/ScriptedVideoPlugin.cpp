/*
 * Lets a test play the part of the native video side. The players write their calls into one
 * record shared with the plugin, which gives a single order across them, and move between waiting,
 * prepared and playing only through calls and test controls.
 */
#include "platform/video/ScriptedVideoPlugin.h"

#include <filesystem>

namespace platform::video {

std::shared_ptr<INativeVideoPlayer> ScriptedVideoPlugin::CreatePlayer() {
    auto player = std::make_shared<Player>();
    player->_record = _calls;
    // Kept weakly, so a player's lifetime stays with its user and Players can leave out those that
    // are gone.
    _players.push_back(player);
    return player;
}

std::vector<std::shared_ptr<ScriptedVideoPlugin::Player>> ScriptedVideoPlugin::Players() const {
    std::vector<std::shared_ptr<Player>> live;
    for (const auto& weak : _players)
        if (auto player = weak.lock()) live.push_back(std::move(player));
    return live;
}

// Compares the whole last path part, and the earliest created match wins.
std::shared_ptr<ScriptedVideoPlugin::Player> ScriptedVideoPlugin::PlayerOf(const std::string& fileName) const {
    for (auto& player : Players())
        if (std::filesystem::path(player->_path).filename() == fileName) return player;
    return nullptr;
}

void ScriptedVideoPlugin::CompleteAll(VideoClipInfo clip) {
    // Players returns owning pointers in a separate list, so a callback may drop or create players
    // during the loop.
    for (auto& player : Players())
        if (player->preparing()) player->CompletePreparation(clip);
}

void ScriptedVideoPlugin::Player::Note(const std::string& verb) {
    const std::string file = std::filesystem::path(_path).filename().string();
    _record->calls.push_back(file.empty() ? verb : verb + " " + file);
}

void ScriptedVideoPlugin::Player::Prepare(const std::string& path) {
    // Set before Note, so the recorded line names the new file.
    _path = path;
    _preparing = true;
    _prepared = false;
    _playing = false;
    Note("Prepare");
}

void ScriptedVideoPlugin::Player::Play() {
    Note("Play");
    // An early Play is recorded but not remembered: completing the preparation later does not
    // start playback.
    if (_prepared) _playing = true;
}

void ScriptedVideoPlugin::Player::Pause() {
    Note("Pause");
    _playing = false;
}

void ScriptedVideoPlugin::Player::Stop() {
    Note("Stop");
    _playing = false;
}

void ScriptedVideoPlugin::Player::SetLooping(bool looping) {
    _looping = looping;
    Note(std::string("SetLooping ") + (looping ? "true" : "false"));
}

void ScriptedVideoPlugin::Player::CompletePreparation(VideoClipInfo clip) {
    if (!_preparing) return;
    _preparing = false;
    _prepared = true;
    // The flags change first, so a Play made inside the callback takes effect.
    if (_callbacks.prepared) _callbacks.prepared(clip);
}

void ScriptedVideoPlugin::Player::FailPreparation(const std::string& message) {
    if (!_preparing) return;
    _preparing = false;
    if (_callbacks.error) _callbacks.error(message);
}

void ScriptedVideoPlugin::Player::ReachEnd() {
    if (!_looping) _playing = false;
    if (_callbacks.ended) _callbacks.ended();
}

} // namespace platform::video
