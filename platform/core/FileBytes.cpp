// Whole-file reads through <cstdio>.
#include "platform/core/FileBytes.h"

#include <cstdio>
#include <memory>

namespace ff {

// Appends the file to the caller's string chunk by chunk; the handle closes on every return.
bool FileBytes::Read(const std::string& path, std::string& out) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  out.clear();
  char chunk[16384];
  for (;;) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
    out.append(chunk, n);
    // A short read means end of file or an error; ferror below tells which.
    if (n < sizeof chunk) break;
  }
  return std::ferror(file.get()) == 0;
}

}  // namespace ff
