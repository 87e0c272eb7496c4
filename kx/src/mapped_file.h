// The bytes of a data file shipped beside the checker, read-only: mapped into
// memory where the system allows, so that reading it copies nothing and
// touches only the pages looked at; else read into memory in one read.
#pragma once
#include <cstdio>
#include <memory>
#include <string_view>

namespace kx {

class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() { Release(); }

  // The first `size` bytes of `file`, open for reading bytes; false when
  // they cannot all be had. The file may be closed afterwards.
  bool Take(std::FILE* file, std::size_t size);
  // A copy of bytes already in memory.
  void Copy(std::string_view bytes);

  std::string_view View() const { return {data_, size_}; }

 private:
  void Release();
  const char* data_ = "";
  std::size_t size_ = 0;
  std::unique_ptr<char[]> owned_;
  void* mapped_ = nullptr;  // the start of the mapping, when there is one
};

}  // namespace kx
