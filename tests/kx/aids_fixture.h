// Checks with the writer's aids as kx runs them: the thesaurus of the build
// beside it, or another file in its place.
#pragma once
#include <string>
#include <vector>

#include "check_fixture.h"

namespace kx_test {

// `thesaurus`: the file the check reads for replacements.
inline kx::Outcome CheckWithThesaurus(const std::string& utf8, const std::string& thesaurus,
                                      std::vector<std::string> args = {"-a"}) {
  args.insert(args.begin(), "KX32_Rep.doc");
  kx::ParsedCommandLine c = kx::ParseCommandLine(args);
  c.options.thesaurus = thesaurus;
  kx::Input input;
  input.read = true;
  input.bytes = WinToDos(text::Utf8To1251(utf8)) + "\r\n";
  return kx::CheckInput(c, input, {});
}

inline kx::Outcome CheckWithAids(const std::string& utf8, std::vector<std::string> args = {"-a"}) {
  return CheckWithThesaurus(utf8, KX_THESAURUS_FILE, std::move(args));
}

// The body lines that contain `part`, in UTF-8.
inline std::vector<std::string> LinesWith(const kx::Outcome& outcome, const std::string& part) {
  std::vector<std::string> lines;
  for (const std::string& line : Body(outcome))
    if (line.find(part) != std::string::npos) lines.push_back(line);
  return lines;
}

}  // namespace kx_test
