// Makes the table of kx/src/shipped_forms.h from the shipped frequency list
// (UTF-8, one form a line, most frequent first; '#' starts a comment line),
// as a C++ source built into the checker. It runs on the build machine.
//
//   mkforms ru_frequency_forms.txt shipped_forms_table.cpp
//
// The list holds small Russian letters and hyphens only; anything else stops
// the build with a message rather than be read some other way.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shipped_forms.h"

namespace {

// A small Russian letter (ё read as е) or a hyphen in 1251; -1 for anything else.
int SmallLetter1251(const std::string& s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b == '-') return ++i, '-';
  if (i + 1 >= s.size()) return -1;
  const int cp = ((b & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
  if ((b & 0xE0) != 0xC0) return -1;
  i += 2;
  if (cp >= 0x430 && cp <= 0x44F) return 0xE0 + (cp - 0x430);
  if (cp == 0x451) return 0xE5;  // ё as е
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkforms LIST.txt OUT.cpp\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "mkforms: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string list = buffer.str();

  kx::StringTable<kx::FoldedKeys, std::uint32_t> forms(std::count(list.begin(), list.end(), '\n') + 1);
  std::uint32_t rank = 0;
  std::size_t lineNumber = 0;
  for (std::size_t pos = 0; pos < list.size();) {
    std::size_t end = list.find('\n', pos);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string form;
    for (std::size_t i = 0; i < line.size();) {
      const int c = SmallLetter1251(line, i);
      if (c < 0) {
        std::fprintf(stderr, "%s:%zu: not a small Russian letter or a hyphen in \"%s\"\n", argv[1], lineNumber,
                     line.c_str());
        return 1;
      }
      form.push_back(static_cast<char>(c));
    }
    ++rank;
    const std::uint32_t before = forms.Size();
    if (const std::uint32_t id = forms.Intern(form); id == before) forms.ValueOf(id) = kx::shipped::FrequencyOfRank(rank);
  }

  std::ofstream out(argv[2], std::ios::binary);
  out << "// Made by kx/lists/mkforms.cpp from " << argv[1] << ": do not edit.\n"
      << "#include \"shipped_forms.h\"\n\nnamespace kx::data {\n\nconst char ShippedFormKeys[] =\n\"";
  for (std::uint32_t id = 0; id < forms.Size(); ++id) {
    for (char ch : forms.Key(id)) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(ch));
      out << (ch == '-' ? "-" : octal);
    }
    if (id % 16 == 15) out << "\"\n\"";
  }
  const auto numbers = [&out](const char* declaration, const std::vector<std::uint32_t>& values) {
    out << "\n\n" << declaration << " = {";
    for (std::size_t k = 0; k < values.size(); ++k) out << (k % 16 ? " " : "\n") << values[k] << ',';
    out << "\n};";
  };
  out << "\";";
  numbers("const std::uint32_t ShippedFormBegins[]", forms.Begins());
  std::vector<std::uint32_t> frequencies(forms.Size());
  for (std::uint32_t id = 0; id < forms.Size(); ++id) frequencies[id] = forms.ValueOf(id);
  numbers("const std::uint32_t ShippedFormFrequencies[]", frequencies);
  out << "\n\nconst std::size_t ShippedFormSlotCount = " << forms.Slots().size()
      << ";\n\nconst StringSlot ShippedFormSlots[] = {";
  for (std::size_t k = 0; k < forms.Slots().size(); ++k) {
    const kx::StringSlot& slot = forms.Slots()[k];
    out << (k % 8 ? " " : "\n");
    if (slot.entry) out << '{' << slot.hash << "u," << slot.entry << "},";
    else out << "{},";
  }
  out << "\n};\n\n}  // namespace kx::data\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "mkforms: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
