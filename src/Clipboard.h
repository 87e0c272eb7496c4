// Plain text in and out of the Windows clipboard, as UTF-16 so that Russian
// text survives whatever the system's ANSI code page is. The clipboard is
// open only inside each call.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace korvax {

// The text the clipboard holds; empty when it holds none (an image, files,
// nothing) or cannot be opened.
std::u16string ClipboardText(HWND owner);

// Empties the clipboard and, unless `text` is empty, puts `text` on it. When
// the clipboard cannot be opened it keeps what it held. Nothing is reported.
void PlaceOnClipboard(HWND owner, std::u16string_view text);

}  // namespace korvax
