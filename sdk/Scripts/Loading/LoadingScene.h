#pragma once
// What the editor places in the "loading" scene: the navigation graph that unloads the scene being left,
// the splash background, the clouds with their in and out clips, the loading view, the play entry and
// the loading handler with its game and dashboard loaders.
namespace VantorSDK::Scripts::Loading {

class LoadingHandler;

// Builds the scene's objects in the scene being loaded and gives back its handler.
LoadingHandler* BuildLoadingScene();

// Registers "loading" with the running engine, built by BuildLoadingScene.
void RegisterLoadingScene();

} // namespace VantorSDK::Scripts::Loading
