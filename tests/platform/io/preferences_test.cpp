#include "platform/io/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <variant>

#include "io_test_support.h"
#include "platform/core/device.h"

namespace platform {
namespace {

using IoTesting::LogCapture;
using IoTesting::ReadText;
using IoTesting::TempFolder;
using IoTesting::WriteText;

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(temp / "prefs");
    file = (temp / "prefs" / "preferences.json").string();
    Preferences::SetFile(file);
  }
  void TearDown() override { Preferences::Reset(); }

  // What a fresh run of the app reads back from the file.
  static void Relaunch() { Preferences::Reset(); }

  TempFolder temp;
  std::string file;
};

struct Entry {
  std::string key;
  std::variant<int, std::string> value;
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndRelaunch) {
  const std::vector<Entry> entries = {
      {"idioma", 2},
      {"fondo-pantalla", -2147483647 - 1},
      {"monedas", 2147483647},
      {"vestir-munecas", std::string("{\"munecas\":[1,2,3]}")},
      {"ñandú ☃ 日本", std::string("valor con ñ y \"comillas\"\nen dos líneas")},
      {"", std::string("an empty key is a key")},
      {"empty text", std::string()},
  };
  for (const auto& e : entries) {
    if (const int* i = std::get_if<int>(&e.value)) {
      Preferences::SetInt(e.key, *i);
    } else {
      Preferences::SetString(e.key, std::get<std::string>(e.value));
    }
  }
  ASSERT_TRUE(Preferences::Save());
  Relaunch();

  for (const auto& e : entries) {
    SCOPED_TRACE(e.key);
    EXPECT_TRUE(Preferences::HasKey(e.key));
    if (const int* i = std::get_if<int>(&e.value)) {
      EXPECT_EQ(Preferences::GetInt(e.key, 99), *i);
      EXPECT_EQ(Preferences::GetString(e.key, "text default"), "text default");  // an integer is not a text
    } else {
      EXPECT_EQ(Preferences::GetString(e.key, "default"), std::get<std::string>(e.value));
      EXPECT_EQ(Preferences::GetInt(e.key, 99), 99);  // a text is not an integer
    }
  }
}

TEST_F(PreferencesTest, AbsentKeysReadTheDefault) {
  EXPECT_FALSE(Preferences::HasKey("fondo-pantalla"));
  EXPECT_EQ(Preferences::GetInt("fondo-pantalla", 6), 6);
  EXPECT_EQ(Preferences::GetString("vestir-munecas", "[]"), "[]");
  EXPECT_EQ(Preferences::GetString("vestir-munecas"), "");
}

TEST_F(PreferencesTest, SettingAnotherTypeReplacesTheValue) {
  Preferences::SetInt("k", 5);
  Preferences::SetString("k", "cinco");
  EXPECT_EQ(Preferences::GetInt("k", -1), -1);
  EXPECT_EQ(Preferences::GetString("k"), "cinco");
  Preferences::SetInt("k", 6);
  EXPECT_EQ(Preferences::GetInt("k", -1), 6);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllAreSavedToo) {
  Preferences::SetInt("a", 1);
  Preferences::SetInt("b", 2);
  Preferences::SetString("c", "tres");
  ASSERT_TRUE(Preferences::Save());

  Preferences::DeleteKey("a");
  Preferences::DeleteKey("not there");
  EXPECT_FALSE(Preferences::HasKey("a"));
  ASSERT_TRUE(Preferences::Save());
  Relaunch();
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_EQ(Preferences::GetInt("b"), 2);

  Preferences::DeleteAll();
  ASSERT_TRUE(Preferences::Save());
  Relaunch();
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_FALSE(Preferences::HasKey("c"));
}

TEST_F(PreferencesTest, UnsavedChangesAreLostOnRelaunch) {
  Preferences::SetInt("a", 1);
  ASSERT_TRUE(Preferences::Save());
  Preferences::SetInt("a", 2);
  Relaunch();
  EXPECT_EQ(Preferences::GetInt("a"), 1);
}

TEST_F(PreferencesTest, MissingFileIsEmptyAndQuietAndSaveCreatesItsFolder) {
  LogCapture log;
  Preferences::SetFile((temp / "new" / "deeper" / "p.json").string());
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_TRUE(log.lines().empty()) << log.All();
  Preferences::SetInt("a", 3);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_TRUE(std::filesystem::exists(temp / "new" / "deeper" / "p.json"));
}

TEST_F(PreferencesTest, CorruptFileReadsAsEmptyAndIsKeptUntilSave) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"idioma\": 2,", "not valid JSON"},
      {"", "not valid JSON"},
      {std::string("\0\x01garbage", 9), "not valid JSON"},
      {"[1, 2, 3]", "not an object"},
      {"\"just text\"", "not an object"},
  };
  for (const auto& [content, why] : cases) {
    SCOPED_TRACE(why + ": " + content);
    WriteText(file, content);
    LogCapture log;
    Preferences::SetFile(file);
    EXPECT_FALSE(Preferences::HasKey("idioma"));
    EXPECT_EQ(Preferences::GetInt("idioma", 7), 7);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Preferences]", file, why})) << log.All();

    // Changing values in memory does not touch the file; neither does a relaunch.
    Preferences::SetInt("idioma", 3);
    Relaunch();
    EXPECT_EQ(ReadText(file), content);
    EXPECT_EQ(Preferences::GetInt("idioma", 7), 7);

    Preferences::SetInt("idioma", 3);
    ASSERT_TRUE(Preferences::Save());
    Relaunch();
    EXPECT_EQ(Preferences::GetInt("idioma", 7), 3);
  }
}

TEST_F(PreferencesTest, CorruptFileIsKeptAsADatedCopyBeforeTheFirstSaveOverIt) {
  Device::SetClock({.year = 2026, .month = 12, .day = 27, .hour = 20, .minute = 4, .second = 16});
  auto copies = [&] {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(temp / "prefs"))
      if (e.path().filename().string().starts_with("preferences.json.corrupt-20261227-2004")) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
  };
  const std::string first = "{\"monedas\": 250, \"fondo\": 3,,}", second = "{\"monedas\": 9";
  for (const std::string& content : {first, second}) {
    WriteText(file, content);
    Preferences::SetFile(file);
    Preferences::SetInt("idioma", 1);
    LogCapture log;
    ASSERT_TRUE(Preferences::Save());
    const auto kept = copies();
    ASSERT_EQ(kept.size(), content == first ? 1u : 2u);
    EXPECT_EQ(ReadText(kept.back().string()), content);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Preferences]", file, kept.back().string()})) << log.All();
    // The file is whole again: later saves keep no more copies.
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(copies().size(), kept.size());
  }
  EXPECT_NE(copies()[0], copies()[1]);
  EXPECT_EQ(ReadText(copies()[0].string()), first);
  Device::ClearClock();
}

TEST_F(PreferencesTest, EntriesOfOtherTypesAreSkippedWithAWarning) {
  WriteText(file, R"({"a": 1, "b": "dos", "c": 1.5, "d": [1], "e": 4294967296, "f": null})");
  LogCapture log;
  Preferences::SetFile(file);
  EXPECT_EQ(Preferences::GetInt("a"), 1);
  EXPECT_EQ(Preferences::GetString("b"), "dos");
  for (const char* key : {"c", "d", "e", "f"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(Preferences::HasKey(key));
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Preferences]", std::string("\"") + key + "\"", file}));
  }
}

// Integers past INT64_MAX (which once wrapped to -1) and below INT64_MIN read as absent, each
// with a warning naming the key as out of range.
TEST_F(PreferencesTest, IntegersOutOfRangeReadAsAbsentWithAWarning) {
  WriteText(file, R"({"max": 18446744073709551615, "grande": 9223372036854775808, "menor": -9223372036854775809,
                      "limite": 2147483647, "bajo": -2147483648, "justo": 2147483648})");
  LogCapture log;
  Preferences::SetFile(file);
  EXPECT_EQ(Preferences::GetInt("limite"), 2147483647);
  EXPECT_EQ(Preferences::GetInt("bajo"), -2147483648);
  for (const char* key : {"max", "grande", "justo"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(Preferences::HasKey(key));
    EXPECT_EQ(Preferences::GetInt(key, 7), 7);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Preferences] Skipped", std::string("\"") + key + "\"", "out of range"}))
        << log.All();
  }
  EXPECT_FALSE(Preferences::HasKey("menor"));  // parsed as a float: not an integer
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"\"menor\""})) << log.All();
}

// A FIFO, a folder or a device where the preferences file should be is refused with a warning
// (no wait for a writer that never comes) and left as it is.
TEST_F(PreferencesTest, AFileThatIsNotARegularFileIsRefusedAndLeftAlone) {
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  LogCapture log;
  Relaunch();
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Preferences] Cannot read", file, "not a regular file (a FIFO)",
                                          "starting with no preferences"}))
      << log.All();
  EXPECT_TRUE(std::filesystem::is_fifo(file));
  // A later save is refused too: the FIFO is not swapped away for a file.
  Preferences::SetInt("a", 1);
  EXPECT_FALSE(Preferences::Save());
  EXPECT_TRUE(log.Has(LogLevel::Error, {"[Preferences] Cannot save", file, "not a regular file (a FIFO)"}))
      << log.All();
  EXPECT_TRUE(std::filesystem::is_fifo(file));
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
  Relaunch();
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Preferences] Cannot read", file, "Is a directory"})) << log.All();
  Preferences::SetFile("/dev/zero");
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"/dev/zero", "not a regular file (a character device)"})) << log.All();
}

// Finds files in folder whose names start with prefix.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().filename().string().starts_with(prefix)) found.push_back(e.path());
  }
  return found;
}

TEST_F(PreferencesTest, WriterKilledMidSaveLeavesTheOldContents) {
  Preferences::SetString("k", "old");
  Preferences::SetInt("n", 1);
  ASSERT_TRUE(Preferences::Save());
  const std::string before = ReadText(file);

  // The child's file size limit kills it with SIGXFSZ in the middle of writing the new file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    Preferences::SetString("k", std::string(1 << 20, 'x'));
    Preferences::SetInt("n", 2);
    rlimit small{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &small);
    (void)Preferences::Save();
    ::_exit(0);  // not reached when the kill works
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not killed";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

  // The half-written temporary file is left behind; the real file is untouched.
  auto leftovers = FilesStartingWith(std::filesystem::path(file).parent_path(), ".preferences.json.tmp-");
  ASSERT_EQ(leftovers.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(leftovers[0]), 4096u);
  EXPECT_EQ(ReadText(file), before);

  // The next start reads the old contents and clears the leftover away.
  LogCapture log;
  Relaunch();
  EXPECT_EQ(Preferences::GetString("k"), "old");
  EXPECT_EQ(Preferences::GetInt("n"), 1);
  EXPECT_TRUE(FilesStartingWith(std::filesystem::path(file).parent_path(), ".preferences.json.tmp-").empty());
  EXPECT_TRUE(log.Has(LogLevel::Info, {"[Preferences] Removed 1 unfinished save", file})) << log.All();
  EXPECT_FALSE(log.Has(LogLevel::Warning, {""})) << log.All();

  // The next save still works next to the leftover.
  Preferences::SetInt("n", 3);
  ASSERT_TRUE(Preferences::Save());
  Relaunch();
  EXPECT_EQ(Preferences::GetInt("n"), 3);
}

// Every kill between a write and its rename leaves a temporary; the next start removes those of
// processes that are gone (and this one's), keeps those of a process still running (it may be
// mid-save), and leaves other files alone.
TEST_F(PreferencesTest, StaleTemporariesAreRemovedAtStart) {
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  // A child that exits at once gives a process id that is surely gone.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string alive = std::to_string(::getppid());
  const std::vector<std::string> stale = {
      ".preferences.json.tmp-" + std::to_string(gone) + "-0", ".preferences.json.tmp-" + std::to_string(gone) + "-7",
      ".preferences.json.tmp-" + std::to_string(::getpid()) + "-3", ".preferences.json.tmp-XyZ123"};
  const std::vector<std::string> kept = {".preferences.json.tmp-" + alive + "-1", ".otro.json.tmp-1-0", "notas.txt",
                                         "preferences.json.tmp-1-0"};
  for (const auto& name : stale) WriteText(folder / name, "{\"medio");
  for (const auto& name : kept) WriteText(folder / name, "x");
  WriteText(file, R"({"monedas": 5})");
  LogCapture log;
  Relaunch();
  EXPECT_EQ(Preferences::GetInt("monedas"), 5);
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  EXPECT_TRUE(log.Has(LogLevel::Info, {"[Preferences] Removed 4 unfinished save(s) beside", file})) << log.All();
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(FilesStartingWith(folder, ".preferences.json.tmp-").size(), 1u);  // the live one
}

TEST_F(PreferencesTest, SaveFailureKeepsTheOldFileAndLogs) {
  Preferences::SetInt("n", 1);
  ASSERT_TRUE(Preferences::Save());
  // A folder where the file's folder should be makes every save fail.
  const std::string blocked = (temp / "blocked" / "p.json").string();
  WriteText(temp / "blocked", "a file, not a folder");
  LogCapture log;
  Preferences::SetFile(blocked);
  Preferences::SetInt("n", 2);
  EXPECT_FALSE(Preferences::Save());
  EXPECT_TRUE(log.Has(LogLevel::Error, {"[Preferences]", blocked})) << log.All();

  Preferences::SetFile(file);
  EXPECT_EQ(Preferences::GetInt("n"), 1);
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(PreferencesTest, DefaultFileFollowsXdgDataHome) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", temp.path().c_str());
    Preferences::SetFile("");  // loads the default file, here inside the temporary folder
    EXPECT_EQ(Preferences::File(), (temp / "fenlora" / "preferences.json").string());
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(std::filesystem::exists(temp / "fenlora" / "preferences.json"));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/nina");
    EXPECT_EQ(Preferences::File(), "/home/nina/.local/share/fenlora/preferences.json");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", "/home/nina");
    EXPECT_EQ(Preferences::File(), "/home/nina/.local/share/fenlora/preferences.json");
  }
}

}  // namespace
}  // namespace platform
