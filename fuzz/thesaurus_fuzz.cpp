// Fuzzes the reading of the thesaurus file: whatever the bytes, it is read
// whole or refused with a message, never crashes or hangs, and what it
// offers is made only of letters, spaces and hyphens the report can carry.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fragment.h"
#include "thesaurus.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kx::Thesaurus t = kx::Thesaurus::Parse(bytes);
  Require(t.Usable() == t.Problem().empty());
  Require(t.Usable() == (t.Headwords() > 0));
  if (!t.Usable()) return 0;
  // Every headword of the first letters, and what each offers.
  for (const std::string& head : t.HeadwordsWithPrefix(std::string(1, bytes.size() > 6 ? bytes[6] : 'a')))
    for (std::string_view word : t.Alternatives(head)) {
      Require(!word.empty() && kx::IsReportSafe(word));
      Require(word.find('|') == std::string_view::npos);
    }
  return 0;
}
