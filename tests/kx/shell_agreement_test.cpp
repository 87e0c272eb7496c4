// Every text, the literary ones and the structured documents, checked twice:
// as the shell sends it (1251, then its narrow conversion to CP866) and as
// plain 1251 (-e1251). The input repair must leave nothing of the shell in
// the pairs: the same pairs, with the same fragments, in every text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DosWin.h"
#include "app.h"
#include "Cp1251.h"

using korvax::WinToDos;

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> AllTexts() {
  std::vector<fs::path> texts;
  for (const char* folder : {KORVAX_SHARED_DATA "/texts", KORVAX_PROJECT_DATA "/texts"}) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
      if (entry.path().extension() == ".txt") texts.push_back(entry.path());
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Pairs of a report: each detail line with the summary line before it.
std::multimap<std::string, std::string> Pairs(const std::string& bytes, const char* encoding) {
  kx::Input input;
  input.read = true;
  input.bytes = bytes;
  const kx::Outcome out = kx::CheckInput(kx::ParseCommandLine({"KX32_Rep.doc", "-a", encoding}), input, {});
  std::multimap<std::string, std::string> pairs;
  const auto& lines = out.report.Lines();
  for (std::size_t i = 5; i < lines.size(); ++i)
    if (lines[i].find(" dist = ") != std::string::npos) pairs.emplace(lines[i], lines[i - 1]);
  return pairs;
}

TEST(ShellAgreement, EveryTextGivesThePairsOfIts1251) {
  const std::vector<fs::path> texts = AllTexts();
  ASSERT_GE(texts.size(), 8u) << "the literary texts and the structured ones";
  std::size_t agreeing = 0, either = 0, garbled = 0;
  for (const fs::path& path : texts) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream utf8;
    utf8 << in.rdbuf();
    std::string crlf;
    for (char c : utf8.str()) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    const std::string plain = text::Utf8To1251(crlf) + "\r\n";
    auto shell = Pairs(WinToDos(plain), "-eauto");
    const auto reference = Pairs(plain, "-e1251");
    std::size_t both = 0, other = 0;
    for (const auto& [detail, summary] : reference) {
      const auto found = shell.find(detail);
      if (found == shell.end()) continue;
      ++both;
      if (found->second != summary) {
        ++other;
        if (other <= 3) std::printf("  %s\n    %s\n", text::Cp1251ToUtf8(summary).c_str(), text::Cp1251ToUtf8(found->second).c_str());
      }
      shell.erase(found);
    }
    const std::size_t all = reference.size() + shell.size();  // the shell's left over are the ones it alone has
    const double share = all ? 100.0 * both / all : 100.0;
    std::printf("%s: %zu pairs as 1251, %zu agree (%.2f %%), %zu with another fragment\n",
                path.filename().string().c_str(), reference.size(), both, share, other);
    EXPECT_GE(share, 99.5) << path.filename();
    // At most one place per text that the bytes cannot tell (see docs/kx.md).
    EXPECT_LE(other, 1u) << path.filename();
    agreeing += both;
    either += all;
    garbled += other;
  }
  const double agreement = 100.0 * agreeing / either, garble = 100.0 * garbled / agreeing;
  std::printf("all: %.2f %% agree, %.2f %% with another fragment\n", agreement, garble);
  EXPECT_GE(agreement, 99.9);
  EXPECT_LE(garble, 0.05);  // the cases left are in docs/kx.md
}

}  // namespace
