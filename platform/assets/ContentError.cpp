// Message layout of content errors: "file: place: what".
#include "platform/assets/ContentError.h"

#include <utility>

namespace ff {

namespace {
std::string Compose(const std::string& file, const std::string& pointer, const std::string& what) {
  // The whole document has the empty pointer; "/" reads better in a message and no content uses "" keys.
  return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + what;
}
}  // namespace

ContentError::ContentError(std::string file, std::string pointer, std::string what)
    : std::runtime_error(Compose(file, pointer, what)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      what_(std::move(what)) {}

}  // namespace ff
