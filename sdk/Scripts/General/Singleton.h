#pragma once
// Service singletons: components that exist once per type for the whole run, hung under the persistent
// root container and registered in its service registry. See SingletonDecl.h.
#include "sdk/Scripts/General/RootSingleton.h"
