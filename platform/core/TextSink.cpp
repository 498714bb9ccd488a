// The standard error writer behind TextSink::StandardError.
#include "platform/core/TextSink.h"

#include <cstdio>

namespace ff {

namespace {

class StandardErrorSink final : public TextSink {
 public:
  void Write(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
};

}  // namespace

TextSink& TextSink::StandardError() {
  static StandardErrorSink sink;
  return sink;
}

}  // namespace ff
