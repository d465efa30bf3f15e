#pragma once
// The rewards SDK's start-up, with the shared foundation it builds on.
#include "engine/Startup.h"

namespace VantorSDK {

// The SDK's start-up hooks in the system's start-up order and its linked-singleton marks in the order of
// the type scan; the shared foundation's hooks follow the SDK's own, so that the main-thread poller is
// the last step after the first scene. The program, the game and every test of the SDK use this list.
void Register(engine::Startup& startup);

// Points the reply readers' and the dictionary checks' hooks at the services that own them: errors to the
// logging facade, console errors to the engine console, the clock to the engine's wall clock, the maker's
// app list and this app's own identifier to the deployment tables, the advert unit ids to their record,
// the signed-in states to the user data manager and the backend connection. The earliest start-up hook.
void SetReaderHooks();

// The SDK's screens and panels for the running engine, those not registered yet (a test's variant
// registered first is kept): the alert panel and the sign-in view. Each template sits beside the
// component it configures (<Folder>/<Name>Template) and is listed here; also the handler classes the
// shipped deep-link chain names. Templates belong to one engine:
// call again for every new engine.
void RegisterTemplates();

} // namespace VantorSDK
