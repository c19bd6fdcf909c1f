#pragma once

#include <string>
#include <string_view>

namespace framberg {

// Plain files below the working directory; "/" and "\" both separate directories.
// Reads the first item of the file's first line.
std::string read_text_file(std::string_view name);
// Writes text followed by CR LF. The old file is replaced only once the new one is complete.
void write_text_file(std::string_view name, std::string_view text);

}  // namespace framberg
