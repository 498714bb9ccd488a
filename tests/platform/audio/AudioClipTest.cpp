// The WAV reader: good files decode to the right samples and length; every broken file is a content
// error that names the file, the byte where it went wrong and what was expected.
#include <gmock/gmock.h>

#include <functional>

#include "WavBytes.h"
#include "platform/assets/ContentError.h"
#include "platform/audio/AudioClip.h"

namespace ff::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// WAV bytes are assembled in memory and handed to AudioClip::FromWav, so no sound files are
// needed. Good input is checked by its samples, channels, rate and length; bad input must throw a
// ContentError naming the file, a byte offset and the fault. The broken inputs are either a good
// file with a few bytes changed or chunks joined in a wrong way, and the expected offsets follow
// from the chunk sizes.
TEST(AudioClipTest, DecodesMonoAndStereoWithExtraChunksAndPadding) {
  const auto mono = AudioClip::FromWav("a.wav", WavBytes::Mono(8000, {0, 1, -1, 32767, -32768}));
  EXPECT_EQ(mono->channels(), 1);
  EXPECT_EQ(mono->sampleRate(), 8000);
  EXPECT_THAT(mono->samples(), ElementsAre(0, 1, -1, 32767, -32768));
  EXPECT_FLOAT_EQ(mono->length(), 5.0f / 8000.0f);

  // An odd-sized chunk before the data carries a pad byte that must be skipped, not read as audio.
  const std::string stereo = WavBytes::Riff(WavBytes::Chunk("fmt ", WavBytes::Format(2, 4)) +
                                            WavBytes::Chunk("LIST", "abc") +
                                            WavBytes::Chunk("data", WavBytes::Samples({1, 2, 3, 4, 5, 6, 7, 8})));
  // The 3 bytes of LIST take 4 with padding. The 8 samples are interleaved over 2 channels, which
  // makes 4 frames, and at 4 frames a second that lasts 1 s.
  const auto clip = AudioClip::FromWav("s.wav", stereo);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frames(), 4u);
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  EXPECT_THAT(clip->samples(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
}

// One faulty input. The bytes come from a function, so they are built inside the loop, under the
// trace that names the case. Place and message are matched as parts of the error, so a bare "byte"
// accepts any offset.
struct Broken {
  const char* what;
  std::function<std::string()> make;
  const char* place;
  const char* message;
};

// The byte edits below rely on this layout: RIFF header at 0, fmt chunk at 12, with byte rate at
// 28 and block align at 32, then the data chunk at 36, with its size at 40 and the samples from
// 44.
std::string Good() { return WavBytes::Mono(22050, {1, 2, 3, 4}); }
std::string With(std::function<void(std::string&)> edit) {
  // Each call edits a fresh copy, so one case cannot affect another.
  std::string w = Good();
  edit(w);
  return w;
}
// 8 bytes of header and 16 of format make 24, so after the 12-byte RIFF header the next chunk
// starts at 36. Data below takes 8 + 4 = 12 bytes, which puts a chunk after it at 48.
const std::string Fmt = WavBytes::Chunk("fmt ", WavBytes::Format(1, 22050));
const std::string Data = WavBytes::Chunk("data", WavBytes::Samples({1, 2}));

TEST(AudioClipTest, BrokenFilesNameTheFileThePlaceAndTheFault) {
  // Expected numbers follow from the format: mono 16-bit frames are 2 bytes, and 22050 of them a
  // second give a byte rate of 44100. Three samples are 6 bytes, which is not a whole number of
  // 4-byte stereo frames. A wrong total length is reported at byte 4, where the RIFF size is
  // stored, not at the end of the file.
  const Broken cases[] = {
      {"empty", [] { return std::string(); }, "byte 0", "expected a 12-byte RIFF header"},
      {"not RIFF", [] { return With([](std::string& w) { w[0] = 'X'; }); }, "byte 0", "expected 'RIFF'"},
      {"not WAVE", [] { return With([](std::string& w) { w[8] = 'A'; }); }, "byte 8", "expected 'WAVE'"},
      {"truncated", [] { return Good().substr(0, Good().size() - 2); }, "byte 4", "RIFF size says"},
      {"trailing junk", [] { return Good() + "xx"; }, "byte 4", "RIFF size says"},
      {"chunk past the end", [] { return With([](std::string& w) { WavBytes::Put32(w, 40, 1000); }); },
       "byte 36", "chunk 'data' runs past the end"},
      {"half a chunk header", [] { return WavBytes::Riff(Fmt + Data + "dat"); }, "byte", "8-byte chunk header"},
      {"no fmt", [] { return WavBytes::Riff(WavBytes::Chunk("LIST", "ab")); }, "byte 12", "no 'fmt ' chunk"},
      {"no data", [] { return WavBytes::Riff(Fmt); }, "byte 12", "no 'data' chunk"},
      {"data first", [] { return WavBytes::Riff(Data + Fmt); }, "byte 12", "before the 'fmt ' chunk"},
      {"two fmt", [] { return WavBytes::Riff(Fmt + Fmt + Data); }, "byte 36", "second 'fmt ' chunk"},
      {"two data", [] { return WavBytes::Riff(Fmt + Data + Data); }, "byte 48", "second 'data' chunk"},
      {"short fmt", [] { return WavBytes::Riff(WavBytes::Chunk("fmt ", "abcd") + Data); }, "byte 12",
       "at least 16 bytes"},
      {"float samples", [] { return WavBytes::Riff(WavBytes::Chunk("fmt ", WavBytes::Format(1, 8000, 16, 3)) + Data); },
       "byte 20", "expected PCM format 1, found 3"},
      {"six channels", [] { return WavBytes::Riff(WavBytes::Chunk("fmt ", WavBytes::Format(6, 8000)) + Data); },
       "byte 22", "expected 1 or 2 channels, found 6"},
      {"zero rate", [] { return WavBytes::Riff(WavBytes::Chunk("fmt ", WavBytes::Format(1, 0)) + Data); },
       "byte 24", "found 0"},
      {"8-bit", [] { return WavBytes::Riff(WavBytes::Chunk("fmt ", WavBytes::Format(1, 8000, 8)) + Data); },
       "byte 34", "expected 16 bits per sample, found 8"},
      {"wrong block align", [] { return With([](std::string& w) { WavBytes::Put16(w, 32, 4); }); }, "byte 32",
       "expected block align 2, found 4"},
      {"wrong byte rate", [] { return With([](std::string& w) { WavBytes::Put32(w, 28, 7); }); }, "byte 28",
       "expected byte rate 44100, found 7"},
      {"partial stereo frame",
       [] { return WavBytes::Riff(WavBytes::Chunk("fmt ", WavBytes::Format(2, 8000)) + WavBytes::Chunk("data", WavBytes::Samples({1, 2, 3}))); },
       "byte 36", "expected whole 4-byte frames, 'data' has 6 bytes"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      AudioClip::FromWav("Sound/SFX/Bad.wav", c.make());
      // Runs only if the bad bytes were accepted; an exception of another type leaves the loop and
      // fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "Sound/SFX/Bad.wav");
      EXPECT_THAT(e.pointer(), HasSubstr(c.place));
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace ff::test
