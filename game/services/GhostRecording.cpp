// The ghost's path: sampling, replay between samples, and its stored text.
#include "game/services/GhostRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ff {

namespace {

// Collects a run as evenly spaced samples, replays it by blending neighbours, and turns it into
// checksummed text and back. A run starts with Restart and grows through Add; At then reads it by
// time, a sample's index standing for its moment. Encode and Decode mirror each other in field
// order, byte order and checksum, so a change to one needs the same change in the other. Decode
// fills a recording only after the header, ranges, checksum and size have passed.
constexpr std::string_view Magic = "FFG1";
constexpr std::size_t BytesPerSample = 7;
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Kept to a thousand kilometres either way, so no step of the path can overflow.
int Centimetres(float metres) {
  // A NaN would pass through the clamp, so Encode tests for finite values before calling this.
  return static_cast<int>(std::lround(std::clamp(static_cast<double>(metres), -1e6, 1e6) * 100.0));
}

int HeadingByte(float degrees) {
  // The inner fmod keeps the sign of its argument, so a turn is added and taken off again: -90
  // becomes 270, stored as 192.
  const double turn = std::fmod(std::fmod(static_cast<double>(degrees), 360.0) + 360.0, 360.0) / 360.0;
  // Rounding can reach 256, as 359.9 degrees does; the mask wraps that to 0, the same direction.
  return static_cast<int>(std::lround(turn * 256.0)) & 0xff;
}

// The start value lets a hash continue over a second piece, giving the same result as hashing both
// joined.
std::uint32_t Fnv1a(std::string_view bytes, std::uint32_t h = 2166136261u) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::string Base64(const std::string& bytes) {
  std::string out;
  // Each started group of three bytes takes four characters: 7 bytes give 12, the last two of them
  // '='.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += Alphabet[(v >> 18) & 63];
    out += Alphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? Alphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? Alphabet[v & 63] : '=';
  }
  return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t v = 0;
    int pad = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      int d = 0;
      // Padding counts only in the last two places of the final group; once it has begun, nothing
      // but '=' may follow.
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        ++pad;
      } else if (pad > 0) {
        return std::nullopt;
      } else if (const char* at = std::char_traits<char>::find(Alphabet, 64, c)) {
        d = static_cast<int>(at - Alphabet);
      } else {
        return std::nullopt;
      }
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    out += static_cast<char>((v >> 16) & 0xff);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xff);
    if (pad < 1) out += static_cast<char>(v & 0xff);
  }
  return out;
}

// The next ';'-ended whole number of `text`, consumed.
bool TakeInt(std::string_view& text, long long& value) {
  const std::size_t end = text.find(';');
  if (end == std::string_view::npos || end == 0) return false;
  const char* first = text.data();
  const auto [ptr, ec] = std::from_chars(first, first + end, value);
  // The number must fill the whole field, so "12a;" fails, as does one too large. A minus sign is
  // accepted, which leaves negative values to the caller.
  if (ec != std::errc() || ptr != first + end) return false;
  text.remove_prefix(end + 1);
  return true;
}

// The checksum covers this exact text, closing semicolon included.
std::string Header(int layout, int credited, int millis, std::size_t count) {
  return std::to_string(layout) + ";" + std::to_string(credited) + ";" + std::to_string(millis) + ";" +
         std::to_string(count) + ";";
}

}  // namespace

std::string GhostRecording::Key(int layout) { return std::string(KeyPrefix) + std::to_string(layout); }

void GhostRecording::Restart(int newLayout) {
  layout = newLayout;
  credited = 0;
  millis = 0;
  samples.clear();
}

// No time is passed in, so the caller must add samples SampleSeconds apart from the start of play.
void GhostRecording::Add(Vec3 position, float heading) {
  if (samples.size() >= MaxSamples) return;
  samples.push_back({position, heading});
}

double GhostRecording::duration() const {
  // Counts the gaps, not the samples: 11 samples last 1.0 s.
  return samples.empty() ? 0.0 : static_cast<double>(samples.size() - 1) * SampleSeconds;
}

GhostRecording::Sample GhostRecording::At(double seconds) const {
  if (samples.empty()) return {};
  if (seconds <= 0.0) return samples.front();
  // At 0.25 s this is 2.5: halfway between samples 2 and 3.
  const double at = seconds / SampleSeconds;
  const std::size_t i = static_cast<std::size_t>(std::floor(at));
  if (i + 1 >= samples.size()) return samples.back();
  const float f = static_cast<float>(at - static_cast<double>(i));
  const Sample& a = samples[i];
  const Sample& b = samples[i + 1];
  // Gives a turn from -180 up to 180: from 350 to 10, -340 + 540 leaves 200, so the turn is 20.
  // For headings within 0 to 360 the 540 keeps the argument positive, which fmod needs here.
  float turn = std::fmod(b.heading - a.heading + 540.0f, 360.0f) - 180.0f;
  float heading = std::fmod(a.heading + turn * f + 360.0f, 360.0f);
  return {a.position + (b.position - a.position) * f, heading};
}

bool GhostRecording::BetterThan(const GhostRecording& other) const {
  // Strict in both comparisons, so an equal finish is not better.
  if (credited != other.credited) return credited > other.credited;
  return millis < other.millis;
}

std::string GhostRecording::Encode() const {
  std::string bytes;
  bytes.reserve(samples.size() * BytesPerSample);
  int px = 0, py = 0, pz = 0;
  std::size_t kept = 0;
  for (const Sample& s : samples) {
    // A position or heading of no number is no run either.
    if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.position.z) ||
        !std::isfinite(s.heading)) {
      break;
    }
    const int x = Centimetres(s.position.x), y = Centimetres(s.position.y), z = Centimetres(s.position.z);
    // Steps are taken between rounded positions, so rounding errors do not add up along the path.
    const int steps[3] = {x - px, y - py, z - pz};
    // A jump of more than 327 m in a tenth of a second is no run; the path ends before it.
    bool fits = true;
    for (int d : steps) fits = fits && d >= std::numeric_limits<std::int16_t>::min() &&
                                d <= std::numeric_limits<std::int16_t>::max();
    if (!fits) break;
    for (int d : steps) {
      // Negative steps are stored in two's complement, high byte first: -2 becomes FF FE.
      const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(d));
      bytes += static_cast<char>(u >> 8);
      bytes += static_cast<char>(u & 0xff);
    }
    bytes += static_cast<char>(HeadingByte(s.heading));
    px = x;
    py = y;
    pz = z;
    ++kept;
  }
  // Written after the loop because the count must match the samples really kept. If none were,
  // Decode refuses the text.
  const std::string header = Header(layout, credited, millis, kept);
  const std::string payload = Base64(bytes);
  return std::string(Magic) + ";" + header + std::to_string(Fnv1a(payload, Fnv1a(header))) + ";" + payload;
}

std::optional<GhostRecording> GhostRecording::Decode(std::string_view text, int layout, std::string& why) {
  if (text.substr(0, Magic.size() + 1) != std::string(Magic) + ";") {
    why = "not a recording of this game's format";
    return std::nullopt;
  }
  text.remove_prefix(Magic.size() + 1);
  const std::string_view headerStart = text;
  // The checksum is an unsigned 32-bit number, which may not fit an int.
  long long lay = 0, credited = 0, millis = 0, count = 0, sum = 0;
  if (!TakeInt(text, lay) || !TakeInt(text, credited) || !TakeInt(text, millis) || !TakeInt(text, count)) {
    why = "its header is damaged";
    return std::nullopt;
  }
  // What TakeInt has consumed so far, semicolons included: "3;120;45000;2;" gives 14 characters,
  // the same text Encode hashed.
  const std::string_view header = headerStart.substr(0, headerStart.size() - text.size());
  if (!TakeInt(text, sum)) {
    why = "its header is damaged";
    return std::nullopt;
  }
  // Compared before narrowing, so a number outside int cannot match and the later cast loses
  // nothing.
  if (lay != layout) {
    why = "it is the recording of layout " + std::to_string(lay);
    return std::nullopt;
  }
  // Bounds the count before it sizes memory, and the other two before they are cast to int.
  if (count < 1 || count > static_cast<long long>(MaxSamples) || credited < 0 ||
      credited > std::numeric_limits<int>::max() || millis < 0 || millis > std::numeric_limits<int>::max()) {
    why = "its header is out of range";
    return std::nullopt;
  }
  if (static_cast<long long>(Fnv1a(text, Fnv1a(header))) != sum) {
    why = "its checksum does not match";
    return std::nullopt;
  }
  const std::optional<std::string> bytes = FromBase64(text);
  // A count of 2 needs exactly 14 bytes, so the loop below never reads past the end.
  if (!bytes || bytes->size() != static_cast<std::size_t>(count) * BytesPerSample) {
    why = "its samples are damaged";
    return std::nullopt;
  }
  GhostRecording r;
  r.layout = static_cast<int>(lay);
  r.credited = static_cast<int>(credited);
  r.millis = static_cast<int>(millis);
  r.samples.reserve(static_cast<std::size_t>(count));
  // Running position in centimetres, starting at the origin as Encode does. With at most
  // MaxSamples steps of 16 bits, the sums stay within int.
  int p[3] = {0, 0, 0};
  for (std::size_t i = 0; i < bytes->size(); i += BytesPerSample) {
    for (int k = 0; k < 3; ++k) {
      const auto hi = static_cast<unsigned char>((*bytes)[i + 2 * k]);
      const auto lo = static_cast<unsigned char>((*bytes)[i + 2 * k + 1]);
      // The cast to 16 signed bits brings the sign back: FF FE is 65534, then -2.
      p[k] += static_cast<std::int16_t>(static_cast<std::uint16_t>((hi << 8) | lo));
    }
    const auto h = static_cast<unsigned char>((*bytes)[i + 6]);
    r.samples.push_back({Vec3(p[0] / 100.0f, p[1] / 100.0f, p[2] / 100.0f), h * (360.0f / 256.0f)});
  }
  return r;
}

}  // namespace ff
