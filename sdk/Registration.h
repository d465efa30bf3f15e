#pragma once
// The SDK library's wiring into the rest of the program.
namespace VantorSDK {

// Points the reply readers' and the dictionary checks' hooks at the services that own them: errors to the
// logging facade, console errors to the engine console, the clock to the engine's wall clock, the maker's
// app list and this app's own identifier to the deployment tables, the advert unit ids to their record,
// the signed-in states to the user data manager and the backend connection.
void SetReaderHooks();

} // namespace VantorSDK
