// The sounds and sprites the web game makes in the page: the same generators as the build's, every
// file written, each made in memory exactly as its file holds it, and a folder that cannot be
// written reported, not passed over.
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

// The web build draws each sprite in memory, one at a time: each must be exactly the image its file
// gives, byte for byte, at the size the set states without drawing it.
TEST(GeneratedResourcesTest, EachSpriteDrawnInMemoryIsThePictureOfItsFile) {
  TempDir dir("sprites");
  ASSERT_EQ(sprites::SpriteSet::WriteAll(dir.path.string()), "");
  ASSERT_EQ(sprites::SpriteSet::Count(), 21u);
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    EXPECT_EQ(entry.path().extension(), ".png");
    ++files;
  }
  EXPECT_EQ(files, sprites::SpriteSet::Count());
  for (std::size_t i = 0; i < sprites::SpriteSet::Count(); ++i) {
    const std::string name = sprites::SpriteSet::Name(i);
    SCOPED_TRACE(name);
    const auto file = Sprite::FromPng(name + ".png", Read(dir.path / (name + ".png")));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width(), sprites::SpriteSet::Width(i));
    EXPECT_EQ(file->height(), sprites::SpriteSet::Height(i));
    EXPECT_TRUE(file->pixels() == sprites::SpriteSet::Pixels(i));
  }
  EXPECT_THROW(sprites::SpriteSet::Pixels(sprites::SpriteSet::Count()), std::out_of_range);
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
  EXPECT_NE(sprites::SpriteSet::WriteAll(missing), "");
}

}  // namespace
}  // namespace ff::app
