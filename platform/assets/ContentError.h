// The error for malformed game data: it names the file, the place in it (a JSON pointer) and what was
// expected there, so a content author can go straight to the typo.
#pragma once

#include <stdexcept>
#include <string>

namespace ff {

class ContentError : public std::runtime_error {
 public:
  // `pointer` is a JSON pointer ("" is the whole document) or, for syntax errors, a line and column.
  ContentError(std::string file, std::string pointer, std::string what);

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  const std::string& expected() const { return what_; }

 private:
  std::string file_;
  std::string pointer_;
  std::string what_;
};

}  // namespace ff
