// A text resource (".txt"): the file's bytes as they are, no newline conversion.
#pragma once

#include <string>
#include <utility>

namespace ff {

class TextAsset {
 public:
  TextAsset() = default;
  explicit TextAsset(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace ff
