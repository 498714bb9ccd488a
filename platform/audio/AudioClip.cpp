// The clip and its strict WAV reader.
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <utility>

#include "platform/assets/ContentError.h"
#include "platform/core/Expect.h"

namespace ff {

namespace {

// Reads 16-bit PCM WAV data into an AudioClip and guards the clip's own rules. FromWav hands the
// bytes to a WavReader, whose Read walks the chunks once; ReadFormat checks and stores the channel
// count and rate, and the clip is built from the 'data' chunk after the walk. Bad input throws a
// ContentError naming a byte offset. A clip can also begin without samples through Pending and
// receive them once through Supply.
constexpr int MaxSampleRate = 192000;

// Builds a little-endian value byte by byte, whatever the host's byte order or alignment: 44 AC 00
// 00 in hex gives 44100. The unsigned char casts keep bytes from 0x80 up from being sign-extended
// over the higher bits. The caller must have checked that four bytes exist at this offset.
std::uint32_t U32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

// Chunk ids may hold any bytes; keep the message printable.
std::string Printable(std::string_view id) {
  std::string out;
  // Bytes from 0x80 up become '?' whether char is signed or not: they fail the lower bound as
  // negatives or the upper one as positives.
  for (char c : id) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  return out;
}

class WavReader {
 public:
  WavReader(const std::string& name, std::string_view bytes) : name_(name), b_(bytes) {}

  std::shared_ptr<const AudioClip> Read() {
    // Comes first because the reads below reach up to byte 12.
    if (b_.size() < 12) Error(0, "expected a 12-byte RIFF header, the file has " + std::to_string(b_.size()) + " bytes");
    if (b_.substr(0, 4) != "RIFF") Error(0, "expected 'RIFF'");
    if (b_.substr(8, 4) != "WAVE") Error(8, "expected 'WAVE'");
    // The stored size leaves out the first 8 bytes, so a 48-byte file says 40. The sum is 64-bit
    // so that a size near the 32-bit limit can't wrap.
    const std::uint64_t riffEnd = static_cast<std::uint64_t>(U32(b_, 4)) + 8;
    if (riffEnd != b_.size()) {
      Error(4, "RIFF size says " + std::to_string(riffEnd) + " bytes but the file has " +
                   std::to_string(b_.size()));
    }

    std::size_t at = 12;
    bool haveFmt = false;
    bool haveData = false;
    std::string_view data;
    std::size_t dataAt = 0;
    // When the last chunk has an odd size and no pad byte, at ends up one past the file size; the
    // comparison then ends the loop before the subtraction below could wrap.
    while (at < b_.size()) {
      if (b_.size() - at < 8) Error(at, "expected an 8-byte chunk header");
      const std::string_view id = b_.substr(at, 4);
      const std::uint64_t size = U32(b_, at + 4);
      const std::size_t body = at + 8;
      // Compares with the bytes left instead of adding to body, so a huge size can't overflow.
      // body is within the file because the header was checked.
      if (size > b_.size() - body) {
        Error(at, "chunk '" + Printable(id) + "' runs past the end of the file");
      }
      const std::string_view content = b_.substr(body, static_cast<std::size_t>(size));
      // The id is four characters including the space. Chunks with other ids are skipped, but
      // their sizes are still checked.
      if (id == "fmt ") {
        if (haveFmt) Error(at, "second 'fmt ' chunk");
        ReadFormat(content, at);
        haveFmt = true;
      } else if (id == "data") {
        if (!haveFmt) Error(at, "'data' chunk before the 'fmt ' chunk");
        if (haveData) Error(at, "second 'data' chunk");
        data = content;
        dataAt = at;
        haveData = true;
      }
      // Chunks are word-aligned: an odd-sized body is followed by one pad byte (absent at the very end).
      at = body + static_cast<std::size_t>(size) + (size & 1u);
    }
    if (!haveFmt) Error(12, "no 'fmt ' chunk");
    if (!haveData) Error(12, "no 'data' chunk");
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * 2;
    // channels_ is 1 or 2 by now, so the divisor is 2 or 4. Six bytes are three mono frames but
    // not whole stereo ones. Empty data passes and gives a clip without samples.
    if (data.size() % frameBytes != 0) {
      Error(dataAt, "expected whole " + std::to_string(frameBytes) + "-byte frames, 'data' has " +
                        std::to_string(data.size()) + " bytes");
    }
    std::vector<std::int16_t> samples(data.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // The cast restores the sign: 0xFFFF becomes -1.
      samples[i] = static_cast<std::int16_t>(U16(data, i * 2));
    }
    return std::make_shared<const AudioClip>(name_, channels_, sampleRate_, std::move(samples));
  }

 private:
  // `at` is the chunk's header, so each complaint points at the field itself.
  void ReadFormat(std::string_view f, std::size_t at) {
    const std::size_t body = at + 8;
    // Longer chunks are accepted and the bytes after the first 16 ignored.
    if (f.size() < 16) Error(at, "expected a 'fmt ' chunk of at least 16 bytes, found " + std::to_string(f.size()));
    const int format = U16(f, 0);
    channels_ = U16(f, 2);
    const std::uint32_t rate = U32(f, 4);
    const std::uint32_t byteRate = U32(f, 8);
    const int blockAlign = U16(f, 12);
    const int bits = U16(f, 14);
    if (format != 1) Error(body, "expected PCM format 1, found " + std::to_string(format));
    if (channels_ != 1 && channels_ != 2) Error(body + 2, "expected 1 or 2 channels, found " + std::to_string(channels_));
    if (rate == 0 || rate > MaxSampleRate) {
      Error(body + 4, "expected a sample rate of 1 to " + std::to_string(MaxSampleRate) + ", found " + std::to_string(rate));
    }
    sampleRate_ = static_cast<int>(rate);
    if (bits != 16) Error(body + 14, "expected 16 bits per sample, found " + std::to_string(bits));
    // Relies on the channel and bit checks above: two bytes per sample, so 4 for stereo. The byte
    // rate test below in turn uses this value, 44100 * 4 = 176400, and the rate limit keeps that
    // product within 32 bits.
    if (blockAlign != channels_ * 2) {
      Error(body + 12, "expected block align " + std::to_string(channels_ * 2) + ", found " + std::to_string(blockAlign));
    }
    if (byteRate != rate * static_cast<std::uint32_t>(blockAlign)) {
      Error(body + 8, "expected byte rate " + std::to_string(rate * static_cast<std::uint32_t>(blockAlign)) +
                          ", found " + std::to_string(byteRate));
    }
  }

  [[noreturn]] void Error(std::size_t at, const std::string& what) const {
    throw ContentError(name_, "byte " + std::to_string(at), what);
  }

  // A reference and a view, so a reader must not outlive the arguments of FromWav, which uses it
  // within a single expression.
  const std::string& name_;
  std::string_view b_;
  int channels_ = 0;
  int sampleRate_ = 0;
};

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
  // Checked before the frame test, which divides by channels_.
  Expect(channels_ == 1 || channels_ == 2, "AudioClip: channels must be 1 or 2");
  Expect(sampleRate_ > 0, "AudioClip: sample rate must be positive");
  Expect(samples_.size() % static_cast<std::size_t>(channels_) == 0, "AudioClip: partial frame");
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(const std::string& name, std::string_view bytes) {
  return WavReader(name, bytes).Read();
}

std::shared_ptr<AudioClip> AudioClip::Pending(std::string name, int channels, int sampleRate) {
  // An empty sample list passes the constructor's frame check. The clip is returned non-const so
  // that its holder can call Supply.
  auto clip = std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::vector<std::int16_t>{});
  clip->pending_ = true;
  return clip;
}

void AudioClip::Supply(std::vector<std::int16_t> samples) {
  // Supply clears the flag at its end, so a second call, or one on a clip read from a WAV, fails
  // here.
  Expect(pending_, "AudioClip::Supply: the clip is not pending");
  Expect(samples.size() % static_cast<std::size_t>(channels_) == 0, "AudioClip: partial frame");
  samples_ = std::move(samples);
  pending_ = false;
}

}  // namespace ff
