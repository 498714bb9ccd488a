// A TextSink that keeps what was written, for tests that read the warnings back.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/TextSink.h"

namespace ff {

class StringSink final : public TextSink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& str() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace ff
