#pragma once
// The program's addressable catalogue (build data): its content groups and the keys of its templates.
namespace app {

// Registers the catalogue with the addressable-asset package; called before the engine boots.
void RegisterAddressableContent();

} // namespace app
