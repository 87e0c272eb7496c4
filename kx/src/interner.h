// Gives each distinct string a small dense id; the checker's hot path looks
// up every word of the text, so this is an open-addressing table over one
// arena rather than a map of strings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class Interner {
 public:
  // The id of `s`, adding it when new.
  std::uint32_t Intern(std::string_view s);
  // The id of `s`, or NotFound.
  std::uint32_t Find(std::string_view s) const;
  std::string_view Text(std::uint32_t id) const;
  std::uint32_t Size() const { return static_cast<std::uint32_t>(spans_.size()); }

  static constexpr std::uint32_t NotFound = 0xFFFFFFFFu;

 private:
  struct Span { std::uint32_t begin, length; };
  // The hash and the place of the text sit beside the id, so that a probe
  // touches the table and, on a match, the text, and nothing else.
  struct Slot { std::uint32_t hash, id; };
  static std::uint32_t Hash(std::string_view s);
  std::size_t Find(std::string_view s, std::uint32_t hash) const;
  void Grow();

  std::string arena_;
  std::vector<Span> spans_;
  std::vector<Slot> slots_ = std::vector<Slot>(1024, Slot{0, NotFound});
};

}  // namespace kx
