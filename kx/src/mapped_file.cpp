#include "mapped_file.h"

#include <algorithm>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <sys/mman.h>
#include <sys/stat.h>
#endif

namespace kx {

namespace {

// The mapping of the first `size` bytes of `file`, or nullptr.
void* Map(std::FILE* file, std::size_t size) {
  if (size == 0) return nullptr;
#ifdef _WIN32
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping) return nullptr;
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
  CloseHandle(mapping);  // the view keeps it
  return view;
#else
  // Pages past the file's end would fault when read: a file cut short since
  // its size was taken is read the ordinary way, and found short.
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || status.st_size < 0 || static_cast<std::size_t>(status.st_size) < size)
    return nullptr;
  void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(file), 0);
  return view == MAP_FAILED ? nullptr : view;
#endif
}

void Unmap(void* view, [[maybe_unused]] std::size_t size) {
#ifdef _WIN32
  UnmapViewOfFile(view);
#else
  munmap(view, size);
#endif
}

}  // namespace

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, "");
    size_ = std::exchange(other.size_, 0);
    owned_ = std::move(other.owned_);
    mapped_ = std::exchange(other.mapped_, nullptr);
  }
  return *this;
}

void FileBytes::Release() {
  if (mapped_) Unmap(mapped_, size_);
  mapped_ = nullptr;
  owned_.reset();
  data_ = "";
  size_ = 0;
}

bool FileBytes::Take(std::FILE* file, std::size_t size) {
  Release();
  if (void* view = Map(file, size)) {
    mapped_ = view;
    data_ = static_cast<const char*>(view);
    size_ = size;
    return true;
  }
  // Into memory not cleared first: the read fills it.
  owned_.reset(new char[std::max<std::size_t>(size, 1)]);
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(owned_.get(), 1, size, file) != size) {
    owned_.reset();
    return false;
  }
  data_ = owned_.get();
  size_ = size;
  return true;
}

void FileBytes::Copy(std::string_view bytes) {
  Release();
  owned_.reset(new char[std::max<std::size_t>(bytes.size(), 1)]);
  std::copy(bytes.begin(), bytes.end(), owned_.get());
  data_ = owned_.get();
  size_ = bytes.size();
}

}  // namespace kx
