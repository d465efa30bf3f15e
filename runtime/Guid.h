#pragma once
#include <string>

namespace rt {

// A new random (version 4) GUID in the standard 36-character hyphenated lower-case form.
std::string NewGuid();

} // namespace rt
