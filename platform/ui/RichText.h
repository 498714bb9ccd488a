// The `<size=N>` rich-text tags of text labels, parsed into runs of one size each.
//
// Rules: `<size=N>` (N a positive number, decimals allowed) applies until its `</size>` or the end
// of the text; tags nest. Anything that is not a well-formed size tag — other tags, `<size=abc>`, a
// `<` without its `>`, a `</size>` with no open tag — is shown as the literal text it is, so a typo
// stays visible instead of swallowing the label.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ff {

class RichText {
 public:
  struct Run {
    std::string text;
    float size = 0.0f;
    friend bool operator==(const Run&, const Run&) = default;
  };

  // Neighbouring pieces of the same size are merged; empty runs are dropped.
  static std::vector<Run> Parse(std::string_view text, float baseSize);
  // The whole text as one run, tags and all (a label with rich text off).
  static std::vector<Run> Plain(std::string_view text, float baseSize);
};

}  // namespace ff
