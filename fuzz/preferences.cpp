// The engine's reader of the preference file: any file gives values or is set aside, never a crash.
// (Writing back is left out: each save waits for the disk, which would make runs slow.)
#include "FuzzSupport.h"
#include "engine/Console.h"
#include "engine/PlayerPrefsStore.h"

#include <filesystem>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool quiet = (engine::Console::SetStderrEnabled(false), true);
    (void)quiet;
    const auto folder = fuzz::ScratchFolder() / "prefs";
    std::filesystem::remove_all(folder);
    engine::PlayerPrefsStore store(folder);
    fuzz::WriteFile(store.FilePath(), fuzz::Text(data, size));
    for (const char* key : {"level", "volume", "name"}) {
        if (const auto* value = store.Find(key)) {
            if (const auto* number = std::get_if<float>(value)) (void)*number;
        }
    }
    store.Set("written", 1);
    fuzz::Require(store.Has("written"), "a value set is found");
    return 0;
}
