// Reading a whole file into memory with <cstdio>: the font, the resources and scripted input are
// read this way instead of through file streams, which would bring the standard streams and their
// locales into the web build.
#pragma once

#include <string>

namespace ff {

class FileBytes {
 public:
  // The bytes of the file at `path` in `out`; false (with `out` unspecified) when the file cannot
  // be opened or a read fails part-way, a folder included.
  static bool Read(const std::string& path, std::string& out);
};

}  // namespace ff
