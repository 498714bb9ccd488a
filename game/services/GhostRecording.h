// The path of one won run, as the ghost replays it: the player's position and heading every tenth of
// a second from the start of play, with what the run earned (credited coins) and how long it took.
// Stored as text with the player record, one key per layout; positions are kept to the centimetre
// and headings to 1/256 of a turn, so a minute of running takes about 6 kB.
//
// The text is "FFG1;<layout>;<credited>;<millis>;<count>;<checksum>;" followed by the samples in
// base64 (three 16-bit centimetre steps from the previous sample, the first from the origin, and one
// heading byte each). Anything else, or a text whose checksum does not match, is not a recording.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace ff {

class GhostRecording {
 public:
  static constexpr double SampleSeconds = 0.1;
  // Ten minutes of play; a longer run keeps its first ten minutes.
  static constexpr std::size_t MaxSamples = 6000;
  static constexpr std::string_view KeyPrefix = "ghost_layout_";

  struct Sample {
    Vec3 position{0.0f};
    float heading = 0.0f;  // degrees, 0 along +z, 90 along +x
  };

  int layout = 0;
  int credited = 0;
  int millis = 0;  // from the start of play to the finish
  std::vector<Sample> samples;

  static std::string Key(int layout);

  // Empty again for a new run, keeping the samples' room.
  void Restart(int newLayout);
  // Adds a sample (ignored once MaxSamples are held).
  void Add(Vec3 position, float heading);
  // Where the run was `seconds` after the start: between samples in a straight line, the heading the
  // short way round; before the first sample the first, after the last the last.
  Sample At(double seconds) const;
  double duration() const;

  // A better finish: more credited coins, or as many in a shorter time.
  bool BetterThan(const GhostRecording& other) const;

  std::string Encode() const;
  // The recording stored for `layout`, or none with `why` said (a damaged text, or one of another
  // layout or format).
  static std::optional<GhostRecording> Decode(std::string_view text, int layout, std::string& why);
};

}  // namespace ff
