// The sounds and sprites the web game makes at start-up: the same generators as the build's, every
// file written, sprites stored uncompressed decoding to exactly the pixels of the compressed ones,
// and a folder that cannot be written reported, not passed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/ui/Sprite.h"
#include "tools/sfx/SoundSet.h"
#include "tools/sprites/SpriteSet.h"

namespace ff::app {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& name) : path(fs::temp_directory_path() / ("featherfall-" + name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GeneratedResourcesTest, StoredSpritesDecodeToThePixelsOfCompressedOnes) {
  TempDir compressed("sprites-z"), stored("sprites-s");
  ASSERT_EQ(sprites::SpriteSet::WriteAll(compressed.path.string()), "");
  ASSERT_EQ(sprites::SpriteSet::WriteAll(stored.path.string(), true), "");
  int count = 0;
  for (const auto& entry : fs::directory_iterator(compressed.path)) {
    const std::string name = entry.path().filename().string();
    const fs::path other = stored.path / name;
    ASSERT_TRUE(fs::exists(other)) << name;
    const auto a = Sprite::FromPng(name, Read(entry.path()));
    const auto b = Sprite::FromPng(name, Read(other));
    ASSERT_TRUE(a && b) << name;
    EXPECT_EQ(a->width(), b->width()) << name;
    EXPECT_EQ(a->height(), b->height()) << name;
    EXPECT_TRUE(a->pixels() == b->pixels()) << name;
    // Stored means larger: nothing was compressed.
    EXPECT_GT(fs::file_size(other), fs::file_size(entry.path())) << name;
    ++count;
  }
  EXPECT_EQ(count, 21);
}

// The web build makes its clips in memory, one at a time: each must be exactly the clip its file
// would have given.
TEST(GeneratedResourcesTest, EachSoundMadeInMemoryIsTheClipOfItsFile) {
  TempDir dir("sounds-memory");
  sfx::SoundSet::WriteAll(dir.path.string());
  ASSERT_GT(sfx::SoundSet::Count(), 0u);
  for (std::size_t i = 0; i < sfx::SoundSet::Count(); ++i) {
    const std::string name = sfx::SoundSet::Name(i);
    SCOPED_TRACE(name);
    const auto file = AudioClip::FromWav(name, Read(dir.path / (name + ".wav")));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->channels(), 1);
    EXPECT_EQ(file->sampleRate(), sfx::SoundSet::SampleRate(i));
    EXPECT_TRUE(file->samples() == sfx::SoundSet::Samples(i));
  }
}

TEST(GeneratedResourcesTest, EverySoundIsWrittenAndAFolderThatCannotBeWrittenIsAnError) {
  TempDir dir("sounds");
  const std::size_t total = sfx::SoundSet::WriteAll(dir.path.string());
  std::size_t files = 0, bytes = 0;
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    EXPECT_EQ(entry.path().extension(), ".wav");
    EXPECT_EQ(Read(entry.path()).substr(0, 4), "RIFF");
    ++files;
    bytes += fs::file_size(entry.path());
  }
  EXPECT_EQ(files, sfx::SoundSet::Count());
  EXPECT_EQ(bytes, total);

  const std::string missing = (dir.path / "no" / "such" / "folder").string();
  EXPECT_THROW(sfx::SoundSet::WriteAll(missing), std::runtime_error);
  EXPECT_NE(sprites::SpriteSet::WriteAll(missing, true), "");
  EXPECT_NE(sprites::SpriteSet::WriteAll(missing), "");
}

}  // namespace
}  // namespace ff::app
