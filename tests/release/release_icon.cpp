// The program's icon: the group "MAINICON" in the built KorvaxGUI.exe holds
// nine images, 16, 32 and 48 pixels at 4, 8 and 24 bits per pixel, each of
// which the system can load. (That the windows show it is seen from the X
// side by check_window_icons.sh: Wine answers no WM_GETICON across processes.)
#include <set>
#include <utility>

#include "harness.h"

namespace {

#pragma pack(push, 1)
struct GroupHeader {
  WORD reserved, type, count;
};
struct GroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

const void* ResourceData(HMODULE module, LPCWSTR name, LPCWSTR type, DWORD* size) {
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return nullptr;
  *size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  return loaded ? LockResource(loaded) : nullptr;
}

// The colour bitmap's size and depth of a loaded icon.
BITMAP IconBitmap(HICON icon) {
  BITMAP bm{};
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return bm;
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bm;
}

void CheckImage(HMODULE module, const GroupEntry& e) {
  const int size = e.width ? e.width : 256;
  DWORD bytes = 0;
  const auto* data = static_cast<const BYTE*>(ResourceData(module, MAKEINTRESOURCEW(e.id), RT_ICON, &bytes));
  ok(data && bytes == e.bytes, "image %d: %lu bytes, the group says %lu", e.id, bytes, e.bytes);
  if (!data || bytes < sizeof(BITMAPINFOHEADER)) return;
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
  ok(header->biWidth == size && header->biHeight == 2 * size && header->biBitCount == e.bitCount,
     "image %d: bitmap %ldx%ld at %u bits, the group says %d pixels at %u", e.id, header->biWidth,
     header->biHeight, header->biBitCount, size, e.bitCount);
  HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(data), bytes, TRUE, 0x00030000, size, size, 0);
  ok(icon != nullptr, "image %d (%d pixels, %u bits) does not load (error %lu)", e.id, size, e.bitCount,
     GetLastError());
  if (icon) {
    BITMAP bm = IconBitmap(icon);
    ok(bm.bmWidth == size, "image %d loads %ld pixels wide", e.id, bm.bmWidth);
    DestroyIcon(icon);
  }
}

void CheckGroup(HMODULE module) {
  DWORD bytes = 0;
  const auto* data = static_cast<const BYTE*>(ResourceData(module, L"MAINICON", RT_GROUP_ICON, &bytes));
  ok(data != nullptr, "no icon group MAINICON");
  if (!data || bytes < sizeof(GroupHeader)) return;
  const auto* header = reinterpret_cast<const GroupHeader*>(data);
  ok(header->type == 1 && header->count == 9, "group of type %u with %u images", header->type, header->count);
  if (bytes < sizeof(GroupHeader) + header->count * sizeof(GroupEntry)) {
    ok(false, "group of %lu bytes too short for %u images", bytes, header->count);
    return;
  }
  const auto* entries = reinterpret_cast<const GroupEntry*>(data + sizeof(GroupHeader));
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < header->count; ++i) {
    const GroupEntry& e = entries[i];
    ok(e.width == e.height && e.planes == 1, "image %d: %ux%u, %u planes", e.id, e.width, e.height, e.planes);
    ok(seen.insert({e.width, e.bitCount}).second, "image %ux%u at %u bits twice", e.width, e.height, e.bitCount);
    CheckImage(module, e);
  }
  for (int size : {16, 32, 48})
    for (int bits : {4, 8, 24}) ok(seen.count({size, bits}) == 1, "no %d-pixel image at %d bits", size, bits);
}

// What the task bar and the title bars show: the group loaded by size.
void CheckLoadImage(HMODULE module) {
  for (int size : {16, 32, 48}) {
    HANDLE icon = LoadImageW(module, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR);
    ok(icon != nullptr, "LoadImage MAINICON at %d pixels failed (error %lu)", size, GetLastError());
    if (!icon) continue;
    BITMAP bm = IconBitmap(static_cast<HICON>(icon));
    ok(bm.bmWidth == size, "LoadImage MAINICON at %d pixels gave %ld", size, bm.bmWidth);
    DestroyIcon(static_cast<HICON>(icon));
  }
}

BOOL CALLBACK CountName(HMODULE, LPCWSTR, LPWSTR, LONG_PTR count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// No manifest: it would switch the controls to the visual styles, and one
// that names an execution level would turn off the redirection of the files
// the shell writes beside itself when it is installed under Program Files.
void CheckNoManifest(HMODULE module) {
  int manifests = 0;
  EnumResourceNamesW(module, RT_MANIFEST, CountName, reinterpret_cast<LONG_PTR>(&manifests));
  ok(manifests == 0, "%d manifest resources", manifests);
}

}  // namespace

int main() {
  set_time_limit(30);
  const std::wstring exe = out_dir() + L"\\KorvaxGUI.exe";
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ok(module != nullptr, "%s does not load as a data file (error %lu)", u8(exe).c_str(), GetLastError());
  if (module) {
    CheckGroup(module);
    CheckLoadImage(module);
    CheckNoManifest(module);
    FreeLibrary(module);
  }
  return finish();
}
