// The error raised when a resource the game asked for does not exist; the thrower chooses the message.
#pragma once

#include <stdexcept>

namespace ff {

class FileNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ff
