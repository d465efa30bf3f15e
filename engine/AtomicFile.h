#pragma once
// Writing a file whole: the text goes to a temporary file of a name of its own beside it, is flushed to
// disk, then renamed into place. Another program writing the same file at the same moment writes its own
// temporary, and each rename puts a whole file in place, so a reader never sees half a file. Any thread.
#include <filesystem>
#include <string>

namespace engine {

// Creates the folder when needed; false (and no temporary left behind) when any step failed.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

} // namespace engine
