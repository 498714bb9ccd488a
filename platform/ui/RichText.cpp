// Size-tag parsing for text labels.
#include "platform/ui/RichText.h"

#include <cmath>
#include <cstdlib>

namespace ff {

namespace {

// The size in `<size=N>` at the start of `s`, and the tag's length; false when it is not one.
bool OpenTag(std::string_view s, float& size, std::size_t& length) {
  constexpr std::string_view Prefix = "<size=";
  if (s.substr(0, Prefix.size()) != Prefix) return false;
  const std::size_t close = s.find('>', Prefix.size());
  if (close == std::string_view::npos) return false;
  const std::string_view number = s.substr(Prefix.size(), close - Prefix.size());
  // Bounds the string built for strtof; an over-long number leaves the tag as literal text.
  if (number.empty() || number.size() > 16) return false;
  bool dot = false;
  for (char ch : number) {
    // Digits and one dot are all that pass, so signs, exponents and spaces make the tag literal.
    if (ch == '.' && !dot) {
      dot = true;
    } else if (ch < '0' || ch > '9') {
      return false;
    }
  }
  const float v = std::strtof(std::string(number).c_str(), nullptr);
  // Catches what the character check lets through, such as "0" or a lone ".", which both parse to
  // zero.
  if (!(v > 0.0f) || !std::isfinite(v)) return false;
  size = v;
  length = close + 1;
  return true;
}

void Append(std::vector<RichText::Run>& runs, std::string_view text, float size) {
  if (text.empty()) return;
  // Exact comparison is enough, since equal sizes come from the same base size or the same parsed
  // number.
  if (!runs.empty() && runs.back().size == size) {
    runs.back().text.append(text);
  } else {
    runs.push_back({std::string(text), size});
  }
}

}  // namespace

std::vector<RichText::Run> RichText::Parse(std::string_view text, float baseSize) {
  constexpr std::string_view CloseTag = "</size>";
  std::vector<Run> runs;
  // The base size stays at the bottom: a closing tag pops only when more than one entry is left,
  // so back() is valid throughout. With base 40, "a<size=20>b</size>c" gives a at 40, b at 20 and
  // c at 40 again.
  std::vector<float> sizes{baseSize};
  std::size_t start = 0;  // first character not yet emitted
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const std::string_view rest = text.substr(i);
    float size = 0.0f;
    std::size_t length = 0;
    if (OpenTag(rest, size, length)) {
      Append(runs, text.substr(start, i - start), sizes.back());
      sizes.push_back(size);
      i += length;
      start = i;
    } else if (rest.substr(0, CloseTag.size()) == CloseTag && sizes.size() > 1) {
      Append(runs, text.substr(start, i - start), sizes.back());
      sizes.pop_back();
      i += CloseTag.size();
      start = i;
    } else {
      // start is left alone, so the character goes out with the text around it.
      ++i;  // literal '<'
    }
  }
  Append(runs, text.substr(start), sizes.back());
  return runs;
}

std::vector<RichText::Run> RichText::Plain(std::string_view text, float baseSize) {
  std::vector<Run> runs;
  Append(runs, text, baseSize);
  return runs;
}

}  // namespace ff
