// Makes the tables of kx/src/shipped_forms.h from the shipped frequency list
// (UTF-8, one form a line, most frequent first; '#' starts a comment line),
// as a C++ source built into the checker. It runs on the build machine.
//
//   mkforms ru_frequency_forms.txt shipped_forms_table.cpp
//
// The list holds small Russian letters and hyphens only; anything else stops
// the build with a message rather than be read some other way.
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

  std::string text;
  std::vector<std::uint32_t> begins;
  std::vector<kx::shipped::Slot> slots(kx::shipped::kSlots);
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
    begins.push_back(static_cast<std::uint32_t>(text.size()));
    text += form + '\n';
    if (begins.size() * 2 > kx::shipped::kSlots) {
      std::fprintf(stderr, "mkforms: more forms than the table of %zu slots holds\n", kx::shipped::kSlots);
      return 1;
    }
  }
  begins.push_back(static_cast<std::uint32_t>(text.size()));
  for (std::uint32_t rank = 1; rank < begins.size(); ++rank) {
    const std::string_view form = kx::shipped::FormOfRank(text.data(), begins.data(), rank);
    const std::uint32_t hash = kx::shipped::Hash(form);
    kx::shipped::Slot& s = slots[kx::shipped::FindSlot(slots.data(), text.data(), begins.data(), form, hash)];
    if (s.hash == 0) s = {hash, rank};
  }

  std::ofstream out(argv[2], std::ios::binary);
  out << "// Made by kx/lists/mkforms.cpp from " << argv[1] << ": do not edit.\n"
      << "#include \"shipped_forms.h\"\n\nnamespace kx::data {\n\nconst char ShippedFormsText[] =\n\"";
  std::size_t column = 0;
  for (char ch : text) {
    if (ch == '\n') {
      out << "\\n";
      if (++column >= 16) out << "\"\n\"", column = 0;
    } else if (ch == '-') {
      out << '-';
    } else {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(ch));
      out << octal;
    }
  }
  out << "\";\n\nconst std::uint32_t ShippedFormCount = " << begins.size() - 1
      << ";\n\nconst std::uint32_t ShippedFormBegins[] = {";
  for (std::size_t k = 0; k < begins.size(); ++k) out << (k % 16 ? " " : "\n") << begins[k] << ',';
  out << "\n};\n\nconst shipped::Slot ShippedFormSlots[] = {";
  for (std::size_t k = 0; k < slots.size(); ++k) {
    out << (k % 8 ? " " : "\n");
    if (slots[k].hash) out << '{' << slots[k].hash << "u," << slots[k].rank << '}' << ',';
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
