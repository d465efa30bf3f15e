// levelgen: writes the game's levels into a Resources folder (default assets/Resources of the source
// tree): Levels/Level_1.json to Levels/Level_300.json. The output is committed; a test checks that it
// is what this program writes.
#include "tools/levelgen/LevelGenerator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    std::filesystem::path resources = argc > 1 ? argv[1] : TESSARY_SOURCE_DIR "/assets/Resources";
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::printf("usage: levelgen [RESOURCES_DIR]\n");
        return argc > 2 ? 2 : 0;
    }
    std::filesystem::create_directories(resources / "Levels");
    for (int num = 1; num <= levelgen::kLevelCount; ++num) {
        auto path = resources / "Levels" / ("Level_" + std::to_string(num) + ".json");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << levelgen::Format(levelgen::Level(num));
        if (!out) {
            std::fprintf(stderr, "levelgen: could not write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("levelgen: wrote %d levels to %s\n", levelgen::kLevelCount, (resources / "Levels").c_str());
    return 0;
}
