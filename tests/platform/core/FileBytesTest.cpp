// Whole-file reads: every byte back across the reader's chunk size, and a refusal, not an empty
// success, for what is not a readable file.
#include "platform/core/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace ff::test {

namespace {

std::filesystem::path Scratch(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / "ff_filebytes_test";
  std::filesystem::create_directories(dir);
  return dir / name;
}

}  // namespace

TEST(FileBytes, ReadsEveryByteWhateverTheSize) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{16383}, std::size_t{16384},
                                 std::size_t{16385}, std::size_t{100000}}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) % 256);  // NULs included
    const auto path = Scratch("bytes.bin");
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);

    std::string read = "left over from before";
    ASSERT_TRUE(FileBytes::Read(path.string(), read));
    EXPECT_EQ(read, bytes);
  }
}

TEST(FileBytes, MissingFilesAndFoldersAreRefused) {
  std::string read;
  EXPECT_FALSE(FileBytes::Read(Scratch("no such file").string(), read));
  EXPECT_FALSE(FileBytes::Read(std::filesystem::temp_directory_path().string(), read));
}

}  // namespace ff::test
