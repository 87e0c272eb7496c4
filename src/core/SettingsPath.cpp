#include "SettingsPath.h"

namespace korvax {

std::u16string SettingsPathBeside(std::u16string_view executablePath) {
  const size_t slash = executablePath.rfind(u'\\');
  const size_t folderLength = slash == std::u16string_view::npos ? 0 : slash + 1;
  return std::u16string(executablePath.substr(0, folderLength)) + u"KorvaxGUI.ini";
}

}  // namespace korvax
