// The checker's input stage on the largest shared text: decoding what the
// shell sends (CP866 with its punctuation repaired), the plain CP866 table
// for comparison, UTF-8, and the tokeniser. Best of several runs; a program
// run by hand, not a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Cp1251.h"
#include "best_time.h"
#include "DosWin.h"
#include "decode.h"
#include "decode_cp866.h"
#include "decode_utf8.h"
#include "tokenizer.h"

using korvax::WinToDos;

namespace {

void Print(const char* what, double ms, std::size_t bytes) {
  std::printf("%-34s %8.2f ms %8.1f MB/s\n", what, ms, bytes / 1e6 / (ms / 1e3));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : KORVAX_SHARED_DATA "/texts/dostoevsky_bratya_karamazovy.txt";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string utf8 = s.str();
  if (utf8.empty()) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  // As the shell writes it: its own 1251, then the narrow conversion.
  std::u16string wide;
  for (std::size_t i = 0; i < utf8.size();) {
    const long cp = text::NextUtf8CodePoint(utf8, i);
    wide.push_back(cp < 0 || cp > 0xFFFF ? u'?' : static_cast<char16_t>(cp));
  }
  const std::string shell = WinToDos(text::Cp1251FromUtf16(wide));
  std::printf("%s: %.2f MB as UTF-8, %.2f MB as the shell sends it\n", path.c_str(), utf8.size() / 1e6,
              shell.size() / 1e6);

  const int runs = 7;
  std::string text;
  Print("CP866 from the shell, repaired", BestMs(runs, [&] { text = kx::DecodeInput(shell, kx::InputEncoding::Auto); }),
        shell.size());
  Print("CP866 plain table, no repair", BestMs(runs, [&] { text = kx::DecodeCp866Plain(shell); }), shell.size());
  Print("UTF-8", BestMs(runs, [&] { text = kx::DecodeInput(utf8, kx::InputEncoding::Utf8); }), utf8.size());
  kx::TokenizedText tokens;
  const double tokenize = BestMs(runs, [&] { tokens = kx::Tokenize(text); });
  Print("tokenise", tokenize, text.size());
  std::printf("%zu words, %u sentences, %u lines; %.1f M words/s\n", tokens.words.size(), tokens.sentences,
              tokens.lines, tokens.words.size() / 1e6 / (tokenize / 1e3));
  return 0;
}
