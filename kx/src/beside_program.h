// Files that ship beside the checker's executable.
#pragma once
#include <cstdio>
#include <string>

namespace kx {

// The path of `name` in the folder of the running program, in UTF-8; just
// `name` (the current folder) when the system does not say where it is.
std::string BesideProgram(const std::string& name);

// Opens a file named in UTF-8 for reading bytes, whatever the system's code
// page (a program folder with Cyrillic letters under a Western locale).
std::FILE* OpenUtf8Path(const std::string& path);

}  // namespace kx
