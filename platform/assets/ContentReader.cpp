// Typed reads with content errors; the error texts say what was expected at the place.
#include "platform/assets/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/assets/ContentError.h"

namespace ff {

using nlohmann::json;

// Turns JSON text into typed C++ values and each mismatch into a ContentError. Parse reports a
// line and column; the other methods report the pointer their caller passes, which grows through
// Child as the caller descends. Fail never returns, so code below a failed check may rely on that
// check. Compound decoders rest on the scalar ones: vectors and colour arrays go through
// DecodeFloats to the float overload, and a Quat goes through Vec3, so a bad element is reported
// at its own pointer. The file name is the only state.
void ContentReader::Fail(const std::string& pointer, const std::string& what) const {
  throw ContentError(file_, pointer, what);
}

namespace {
// The parser reports a byte offset; authors look for lines.
std::string LineAndColumn(const std::string& text, std::size_t at) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < std::min(at, text.size()); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

json ContentReader::Parse(const std::string& text) const {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser counts bytes from 1, so one is taken off to get an offset. "[1,}" stops at byte
    // 4, offset 3, which is column 4. Zero is kept as it is, because subtracting would wrap
    // around.
    throw ContentError(file_, LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1), "expected valid JSON");
  } catch (const json::out_of_range& e) {
    // A number too large for a double ("1e999") is not a parse error to the parser and carries no
    // offset, only the literal; its first appearance is the place to look.
    const std::string what = e.what();
    // The literal is taken from between the quotes of the exception's text. If either quote or the
    // literal itself can't be found, place stays empty and the error is still raised.
    const std::size_t open = what.find('\'');
    const std::size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
    std::string place = "";
    if (close != std::string::npos) {
      const std::size_t at = text.find(what.substr(open + 1, close - open - 1));
      if (at != std::string::npos) place = LineAndColumn(text, at);
    }
    throw ContentError(file_, place, "expected valid JSON with numbers in the range of a double");
  }
}

void ContentReader::Decode(const json& v, const std::string& p, int& out) const {
  // A number written with a fraction or exponent is held as a double, so 3.0 is rejected here
  // although its value is whole.
  if (!v.is_number_integer()) Fail(p, "expected an integer");
  constexpr long long lo = std::numeric_limits<int>::min();
  constexpr long long hi = std::numeric_limits<int>::max();
  // Values held as unsigned are compared as unsigned. Read as long long, 18446744073709551615
  // would become -1 and pass the range test.
  if (v.is_number_unsigned()) {
    if (v.get<unsigned long long>() > static_cast<unsigned long long>(hi)) Fail(p, "expected an integer in the range of int");
    out = static_cast<int>(v.get<unsigned long long>());
    return;
  }
  const long long i = v.get<long long>();
  if (i < lo || i > hi) Fail(p, "expected an integer in the range of int");
  out = static_cast<int>(i);
}

void ContentReader::Decode(const json& v, const std::string& p, float& out) const {
  if (!v.is_number()) Fail(p, "expected a number");
  const double d = v.get<double>();
  // The test is on the narrowed value: 1e39 is finite as a double but infinite as a float.
  if (!std::isfinite(static_cast<float>(d))) Fail(p, "expected a number in the range of float");
  out = static_cast<float>(d);
}

void ContentReader::Decode(const json& v, const std::string& p, bool& out) const {
  if (!v.is_boolean()) Fail(p, "expected true or false");
  out = v.get<bool>();
}

void ContentReader::Decode(const json& v, const std::string& p, std::string& out) const {
  if (!v.is_string()) Fail(p, "expected a string");
  out = v.get<std::string>();
}

namespace {
template <int N>
void DecodeFloats(const ContentReader& r, const json& v, const std::string& p, float* out, int minCount = N) {
  const std::string expected = minCount == N ? "expected an array of " + std::to_string(N) + " numbers"
                                             : "expected an array of " + std::to_string(minCount) + " to " +
                                                   std::to_string(N) + " numbers";
  // The size is settled before anything is written, since out has room for just N floats. With
  // fewer than N elements the rest of out keeps what the caller put there, which is how a
  // three-number colour gets its alpha of 1.
  if (!v.is_array() || v.size() < static_cast<std::size_t>(minCount) || v.size() > static_cast<std::size_t>(N)) {
    r.Fail(p, expected);
  }
  for (std::size_t i = 0; i < v.size(); ++i) r.Decode(v[i], ContentReader::Child(p, i), out[i]);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void ContentReader::Decode(const json& v, const std::string& p, Vec2& out) const {
  float f[2];
  DecodeFloats<2>(*this, v, p, f);
  out = Vec2(f[0], f[1]);
}

void ContentReader::Decode(const json& v, const std::string& p, Vec3& out) const {
  float f[3];
  DecodeFloats<3>(*this, v, p, f);
  out = Vec3(f[0], f[1], f[2]);
}

void ContentReader::Decode(const json& v, const std::string& p, Vec4& out) const {
  float f[4];
  DecodeFloats<4>(*this, v, p, f);
  out = Vec4(f[0], f[1], f[2], f[3]);
}

void ContentReader::Decode(const json& v, const std::string& p, Color& out) const {
  static const char* expected = "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"";
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // Length comes first, so s[0] is read only from a string that has it. Seven characters are
    // three channels, nine add alpha.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(p, expected);
    float ch[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Each step reads the two digits after i. The length is odd, so i + 2 stays inside the string:
    // with 7 characters i is 0, 2 and 4. "#ff8000" gives 1, 128 / 255 (about 0.502) and 0, with
    // alpha left at 1.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      const int hi = HexDigit(s[i + 1]);
      const int lo = HexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) Fail(p, expected);
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return;
  }
  // Checked here as well as in DecodeFloats, so that a wrong shape gets the message listing the
  // colour forms; a bad element still gets the float message.
  if (!v.is_array() || v.size() < 3 || v.size() > 4) Fail(p, expected);
  float f[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  DecodeFloats<4>(*this, v, p, f, 3);
  out = Color(f[0], f[1], f[2], f[3]);
}

void ContentReader::Decode(const json& v, const std::string& p, Quat& out) const {
  Vec3 euler;
  Decode(v, p, euler);
  out = Rotation::Euler(euler);
}

void ContentReader::DecodeScale(const json& v, const std::string& p, Vec3& out) const {
  if (v.is_number()) {
    float s = 1.0f;
    Decode(v, p, s);
    out = Vec3(s);
    return;
  }
  // Tested before the Vec3 overload, whose own message would not mention that a single number is
  // accepted too.
  if (!v.is_array() || v.size() != 3) Fail(p, "expected a number or an array of 3 numbers");
  Decode(v, p, out);
}

void ContentReader::ExpectObject(const json& v, const std::string& p) const {
  if (!v.is_object()) Fail(p, "expected an object");
}

std::size_t ContentReader::ArraySize(const json& v, const std::string& p) const {
  if (!v.is_array()) Fail(p, "expected an array");
  return v.size();
}

// Does no bounds check: index must be below the ArraySize of the same array. The result refers
// into the document and lives no longer than it.
const json& ContentReader::Element(const json& array, std::size_t index) { return array[index]; }

void ContentReader::ExpectOnlyKeys(const json& object, const std::string& p,
                                   std::initializer_list<std::string_view> allowed, std::string_view owner) const {
  // The value must already be known to be an object, because key() throws on other kinds. The
  // first unknown key ends the check.
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed) known = known || it.key() == a;
    if (!known) Fail(Child(p, it.key()), "unknown field of " + std::string(owner));
  }
}

std::string ContentReader::Child(const std::string& pointer, std::string_view key) {
  std::string out = pointer;
  out += '/';
  // '~' is escaped as well as '/', otherwise a key containing "~1" would read as an escaped slash.
  // "a/b~c" becomes "/a~1b~0c".
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string ContentReader::Child(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

}  // namespace ff
