// The one file reader: regular files only, never blocking, bounded, failures as values.
#include "platform/core/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a new folder of its own and deletes it with everything inside afterwards, so
// file names can repeat between tests.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fenlora-files-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so pattern holds the real path only
    // after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when its path is returned. Binary mode keeps the bytes as given.
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  fs::path Fifo(const std::string& name) {
    // An EXPECT, since the function returns a value and ASSERT could not be used.
    EXPECT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
    return dir / name;
  }

  fs::path dir;
};

TEST_F(FilesTest, ReadsRegularFilesWhole) {
  // The length is passed because the text has a zero byte in the middle: 4 + 1 + 5 = 10. Without
  // it the string would stop after "hola".
  const fs::path p = Write("a.txt", std::string("hola\0mundo", 10));
  auto bytes = ReadFile(p);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 10u);
  EXPECT_EQ(ReadTextFile(p), std::string("hola\0mundo", 10));
  // An empty file is a success with no bytes, not a failure.
  EXPECT_EQ(ReadFile(Write("vacio", ""))->size(), 0u);
  EXPECT_EQ(ReadFileHead(p, 4), (std::vector<std::uint8_t>{'h', 'o', 'l', 'a'}));
  // Asking for more than there is gives the whole file and no error.
  EXPECT_EQ(ReadFileHead(p, 100)->size(), 10u);
}

// Nothing at the path, a folder, a FIFO with no writer (an open of it would block for ever) and
// devices are refused with the reason, and nothing blocks or throws.
TEST_F(FilesTest, RefusesWhatIsNotARegularFile) {
  fs::create_directories(dir / "carpeta");
  const fs::path fifo = Fifo("tubo");
  struct Case {
    fs::path path;
    bool missing;
    std::string message;
  };
  // missing is true only where nothing exists, also when the parent folder is absent. Things that
  // exist but are of the wrong kind set it to false.
  const std::vector<Case> cases = {
      {dir / "nada", true, "No such file or directory"},
      {dir / "nada" / "x", true, "No such file or directory"},
      {dir / "carpeta", false, "Is a directory"},
      {fifo, false, "not a regular file (a FIFO)"},
      {"/dev/null", false, "not a regular file (a character device)"},
      {"/dev/zero", false, "not a regular file (a character device)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // New for each case, so nothing from the case before can make a check pass.
    FileError error;
    EXPECT_FALSE(ReadFile(c.path, &error));
    EXPECT_EQ(error.missing, c.missing);
    EXPECT_EQ(error.message, c.message);
    EXPECT_FALSE(ReadFileHead(c.path, 8));
    EXPECT_FALSE(ReadTextFile(c.path));
    // The sense is the reverse of the readers: a value is the reason for refusal, and an empty
    // result means the file is fine.
    const auto check = CheckRegularFile(c.path);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->message, c.message);
  }
  EXPECT_TRUE(fs::is_fifo(fifo));  // left alone
  EXPECT_FALSE(CheckRegularFile(Write("ok", "x")));
}

TEST_F(FilesTest, TheSizeReadIsBounded) {
  const fs::path p = Write("grande", std::string(1000, 'x'));
  FileError error;
  // The limit is inclusive: 1000 bytes are refused at 999 and read at 1000.
  EXPECT_FALSE(ReadFile(p, &error, 999));
  EXPECT_EQ(error.message, "larger than 999 bytes");
  EXPECT_EQ(ReadFile(p, &error, 1000)->size(), 1000u);
  // The stated size would pass any limit, so the bytes have to be counted as they are read.
  EXPECT_FALSE(ReadFile("/proc/self/status", &error, 10));  // a file whose stated size is 0
  EXPECT_EQ(error.message, "larger than 10 bytes");
}

TEST_F(FilesTest, WritesOnlyRegularFiles) {
  const fs::path p = dir / "registro.txt";
  std::string error;
  // The third argument chooses between appending (true) and replacing (false); either way a file
  // not yet there can be created, as here.
  ASSERT_TRUE(WriteTextFile(p, "uno\n", false, &error)) << error;
  ASSERT_TRUE(WriteTextFile(p, "dos\n", true, &error)) << error;
  EXPECT_EQ(ReadTextFile(p), "uno\ndos\n");
  ASSERT_TRUE(WriteTextFile(p, "tres\n", false, &error)) << error;
  EXPECT_EQ(ReadTextFile(p), "tres\n");

  fs::create_directories(dir / "carpeta");
  const fs::path fifo = Fifo("tubo");
  // The last path lies in a folder that was never made: writing creates files but not their
  // parents.
  for (const auto& [path, why] :
       std::vector<std::pair<fs::path, std::string>>{{dir / "carpeta", "Is a directory"},
                                                     {fifo, "not a regular file (a FIFO)"},
                                                     {"/dev/null", "not a regular file (a character device)"},
                                                     {dir / "falta" / "x.txt", "No such file or directory"}}) {
    SCOPED_TRACE(path.string());
    EXPECT_FALSE(WriteTextFile(path, "x", false, &error));
    EXPECT_EQ(error, why);
    // Appending must be refused just as replacing is, so both modes are tried on each path.
    EXPECT_FALSE(WriteTextFile(path, "x", true, &error));
  }
  // The refused writes must not have replaced the FIFO with a regular file.
  EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
}  // namespace platform
