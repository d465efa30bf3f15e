// Writes the runtime's character class table from Debian's unicode-data:
//   build/tools/unicodetable/unicodetable [UnicodeData.txt]
#include "tools/unicodetable/UnicodeTable.h"

#include <filesystem>
#include <fstream>
#include <iostream>

// Formats the database named by the first argument, or Debian's copy without one, into kOutputFile
// under the source tree, whatever the working directory. Unreadable input or an exception from
// Format puts a message on stderr and returns 1.
int main(int argc, char** argv) {
    const char* input = argc > 1 ? argv[1] : unicodetable::kUnicodeDataFile;
    std::ifstream in(input);
    if (!in) {
        std::cerr << "cannot read " << input << " (install Debian's unicode-data)\n";
        return 1;
    }
    try {
        const auto output = std::filesystem::path(TESSARY_SOURCE_DIR) / unicodetable::kOutputFile;
        std::ofstream(output, std::ios::binary) << unicodetable::Format(in);
        std::cout << "wrote " << output.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
