/*
 * Tells which formats carry alpha and which are supported; support is the default, and only the
 * pairs switched off are stored.
 */
#include "engine/rendering/GraphicsFormats.h"

#include "engine/RunStatic.h"
#include "engine/rendering/Texture2D.h"

#include <set>
#include <utility>

namespace engine {

namespace {
// The (format, usage) pairs a test has switched off.
RunStatic<std::set<std::pair<GraphicsFormat, FormatUsage>>> g_unsupported;
} // namespace

bool HasAlpha(GraphicsFormat format) {
    switch (format) {
    case GraphicsFormat::R8G8B8A8_UNorm:
    case GraphicsFormat::R8G8B8A8_SRGB:
    case GraphicsFormat::R8G8B8A8_SNorm:
    case GraphicsFormat::R8G8B8A8_UInt:
    case GraphicsFormat::R8G8B8A8_SInt: return true;
    default: return false;
    }
}

bool SystemInfo::IsFormatSupported(GraphicsFormat format, FormatUsage usage) {
    // None and values outside the enum are refused whatever the set holds, so switching them on
    // has no effect.
    return format != GraphicsFormat::None && rt::IsDefined(format) && !g_unsupported->contains({format, usage});
}

void SystemInfo::SetFormatSupported(GraphicsFormat format, FormatUsage usage, bool supported) {
    // Switching off one usage leaves the format's other usages supported.
    if (supported) g_unsupported->erase({format, usage});
    else g_unsupported->insert({format, usage});
}

} // namespace engine
