#include <string>
#include <vector>

#include "decode.h"
#include "decode_utf8.h"
#include "decode_words.h"

namespace kx {
namespace data {
extern const char FrequencyFormsUtf8[];  // the shipped list, one form a line, most frequent first
}  // namespace data

namespace {

// The shipped forms with their frequency, read once from the embedded list:
// the whole list in 1251 in one string, an open-addressing table over it.
class ShippedForms {
 public:
  ShippedForms() : text_(DecodeUtf8(data::FrequencyFormsUtf8)) {
    for (char& c : text_)
      if (c == '\xB8') c = '\xE5';  // ё is read as е, as words are matched
    std::uint32_t rank = 0;
    for (std::size_t pos = 0; pos < text_.size();) {
      std::size_t end = text_.find('\n', pos);
      if (end == std::string::npos) end = text_.size();
      std::string_view form = std::string_view(text_).substr(pos, end - pos);
      pos = end + 1;
      if (!form.empty() && form.back() == '\r') form.remove_suffix(1);
      if (form.empty() || form[0] == '#') continue;
      // Zipf's law: rank r, some 100,000 / r occurrences in 100,000 words.
      Insert(form, 100000 / ++rank + 1);
    }
  }

  std::uint32_t Frequency(std::string_view folded) const { return slots_[Find(folded, Hash(folded))].frequency; }

 private:
  struct Slot {
    std::uint32_t hash = 0, begin = 0, length = 0, frequency = 0;  // hash 0: empty
  };
  static std::uint32_t Hash(std::string_view word) { return FoldedHash(word) | 1; }
  std::size_t Find(std::string_view word, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.hash == 0 || (s.hash == hash && std::string_view(text_).substr(s.begin, s.length) == word)) return i;
    }
  }
  void Insert(std::string_view form, std::uint32_t frequency) {
    const std::uint32_t hash = Hash(form);
    Slot& s = slots_[Find(form, hash)];
    if (s.hash != 0) return;  // a form met again (ё and е) keeps its first, higher place
    s = Slot{hash, static_cast<std::uint32_t>(form.data() - text_.data()), static_cast<std::uint32_t>(form.size()),
             frequency};
  }

  std::string text_;
  std::vector<Slot> slots_ = std::vector<Slot>(1 << 17);  // twice the list and more: misses end soon
};

}  // namespace

std::uint32_t ShippedWordFrequency(std::string_view folded) {
  static const ShippedForms forms;
  return forms.Frequency(folded);
}

}  // namespace kx
