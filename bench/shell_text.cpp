// Writes a UTF-8 text as the shell sends it to the checker (Windows-1251
// through the shell's narrow conversion to CP866, a CR LF at the end), cut
// at a line end to at most BYTES, or repeated whole up to BYTES: the short
// and the very long inputs of the benchmarks.
//
//   shell_text IN.txt OUT [BYTES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DosWin.h"
#include "app.h"
#include "report.h"
#include "Cp1251.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: shell_text IN.txt OUT [BYTES]\n");
    return 2;
  }
  const kx::Input source = kx::ReadInput(argv[1]);
  if (!source.read) {
    std::fprintf(stderr, "shell_text: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text = korvax::WinToDos(text::Utf8To1251(source.bytes));
  if (text.empty() || text.back() != '\n') text += "\r\n";
  const std::size_t wanted = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : text.size();
  std::string out;
  if (wanted <= text.size()) {
    const std::size_t end = text.rfind('\n', wanted - 1);
    out = text.substr(0, end == std::string::npos ? wanted : end + 1);
  } else {
    out.reserve(wanted);
    while (out.size() + text.size() <= wanted) out += text;
  }
  if (!kx::WriteWholeFile(argv[2], out)) {
    std::fprintf(stderr, "shell_text: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%s: %zu bytes\n", argv[2], out.size());
  return 0;
}
