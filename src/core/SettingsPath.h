// Where the settings file lives: beside the program's executable, never in
// the current directory, which the check command uses for its own files.
#pragma once
#include <string>
#include <string_view>

namespace korvax {

// The executable's full path up to and including its last backslash,
// followed by "KorvaxGUI.ini".
std::u16string SettingsPathBeside(std::u16string_view executablePath);

}  // namespace korvax
