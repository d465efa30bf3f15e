#pragma once
// Makes the runtime's table of character classes (upper-case, lower-case and other letters, decimal
// digits) from the Unicode character database's UnicodeData.txt, as Debian's unicode-data ships it.
#include <istream>
#include <string>

namespace unicodetable {

// Where Debian's unicode-data puts the database.
inline constexpr const char* kUnicodeDataFile = "/usr/share/unicode/UnicodeData.txt";
// The generated file, relative to the source tree.
inline constexpr const char* kOutputFile = "runtime/UnicodeClasses.inc";

// The text of the generated file: ranges of code points with their class, in code point order.
// Throws std::runtime_error on a line it cannot read.
std::string Format(std::istream& unicodeData);

} // namespace unicodetable
