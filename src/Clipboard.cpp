#include "Clipboard.h"

#include <cstring>

namespace korvax {

namespace {

// Open only while this object lives.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

// The text of a clipboard block up to its NUL, never past the block's end.
std::u16string TextOf(HANDLE block) {
  const auto* chars = static_cast<const char16_t*>(GlobalLock(block));
  if (!chars) return {};
  const size_t room = GlobalSize(block) / sizeof(char16_t);
  size_t length = 0;
  while (length < room && chars[length] != u'\0') ++length;
  std::u16string text(chars, length);
  GlobalUnlock(block);
  return text;
}

// A movable block of exactly the text and its NUL: anything after the NUL
// would travel to other programs too.
HGLOBAL BlockOf(std::u16string_view text) {
  const size_t bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) return nullptr;
  auto* chars = static_cast<char16_t*>(GlobalLock(block));
  if (!chars) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(chars, text.data(), text.size() * sizeof(char16_t));
  chars[text.size()] = u'\0';
  GlobalUnlock(block);
  return block;
}

}  // namespace

std::u16string ClipboardText(HWND owner) {
  OpenedClipboard clipboard(owner);
  if (!clipboard.open() || !IsClipboardFormatAvailable(CF_UNICODETEXT)) return {};
  HANDLE block = GetClipboardData(CF_UNICODETEXT);
  return block ? TextOf(block) : std::u16string();
}

void PlaceOnClipboard(HWND owner, std::u16string_view text) {
  OpenedClipboard clipboard(owner);
  if (!clipboard.open()) return;
  EmptyClipboard();
  if (text.empty()) return;
  HGLOBAL block = BlockOf(text);
  if (!block) return;
  // Once placed the block is the clipboard's; if it was refused it is still ours.
  if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
}

}  // namespace korvax
