#include "platform/io/data_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "io_test_support.h"

namespace platform {
namespace {

using IoTesting::LogCapture;
using IoTesting::ReadText;
using IoTesting::TempFolder;
using IoTesting::WriteText;
namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = temp / "data";
    DataFolder::SetRoot(root.string());
  }
  void TearDown() override { DataFolder::SetRoot(""); }

  TempFolder temp;
  fs::path root;
};

TEST_F(DataFolderTest, WriteThenReadWholeFiles) {
  std::vector<std::uint8_t> bytes(256);
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  EXPECT_FALSE(fs::exists(root));
  ASSERT_TRUE(DataFolder::WriteFile("a.bin", bytes));  // the root is created on demand
  EXPECT_TRUE(DataFolder::Exists("a.bin"));
  EXPECT_EQ(DataFolder::ReadFile("a.bin"), bytes);

  ASSERT_TRUE(DataFolder::WriteFile("a.bin", "replaced"));
  EXPECT_EQ(DataFolder::ReadText("a.bin"), "replaced");
  EXPECT_EQ(ReadText(root / "a.bin"), "replaced");

  ASSERT_TRUE(DataFolder::WriteFile("empty", std::string_view()));
  EXPECT_EQ(DataFolder::ReadFile("empty"), std::vector<std::uint8_t>());

  ASSERT_TRUE(DataFolder::DeleteFile("a.bin"));
  EXPECT_FALSE(DataFolder::Exists("a.bin"));
  EXPECT_EQ(DataFolder::FullPath("x/y.png"), (root / "x" / "y.png").string());
}

TEST_F(DataFolderTest, FoldersAreCreatedWithTheirParentsAndHoldFiles) {
  ASSERT_TRUE(DataFolder::CreateFolder("colorear/miniaturas"));
  ASSERT_TRUE(DataFolder::CreateFolder("colorear/miniaturas"));  // already there is fine
  EXPECT_TRUE(fs::is_directory(root / "colorear" / "miniaturas"));
  EXPECT_TRUE(DataFolder::Exists("colorear"));
  ASSERT_TRUE(DataFolder::WriteFile("colorear/casa.png", "png"));
  EXPECT_EQ(DataFolder::ReadText("colorear/casa.png"), "png");
  EXPECT_EQ(DataFolder::ListFiles("colorear"), std::vector<std::string>{"casa.png"});
}

TEST_F(DataFolderTest, FileSystemErrorsAreLoggedWithTheSystemMessage) {
  ASSERT_TRUE(DataFolder::CreateFolder("album-unas"));
  ASSERT_TRUE(DataFolder::WriteFile("nota.txt", "x"));
  struct Case {
    const char* what;
    std::function<bool()> call;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"read a missing file", [] { return DataFolder::ReadFile("nada.png").has_value(); }, "No such file or directory"},
      {"read a folder", [] { return DataFolder::ReadFile("album-unas").has_value(); }, "Is a directory"},
      {"write into a missing folder", [] { return DataFolder::WriteFile("falta/x.png", "x"); },
       "No such file or directory"},
      {"write over a folder", [] { return DataFolder::WriteFile("album-unas", "x"); }, "Is a directory"},
      {"delete a missing file", [] { return DataFolder::DeleteFile("nada.png"); }, "No such file or directory"},
      {"delete a folder", [] { return DataFolder::DeleteFile("album-unas"); }, "it is a folder"},
      {"create a folder over a file", [] { return DataFolder::CreateFolder("nota.txt"); }, "nota.txt"},
      {"list a file as a folder", [] { return !DataFolder::ListFiles("nota.txt").empty(); }, "not a folder"},
      {"delete a missing folder", [] { return DataFolder::DeleteFolder("nada"); }, "No such file or directory"},
      {"delete a file as a folder", [] { return DataFolder::DeleteFolder("nota.txt"); }, "not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    EXPECT_FALSE(c.call());
    EXPECT_TRUE(log.Has(LogLevel::Error, {"[Datos]", c.message})) << log.All();
  }
  EXPECT_TRUE(fs::is_directory(root / "album-unas"));
}

TEST_F(DataFolderTest, BadNamesAreRefusedByEveryCall) {
  ASSERT_TRUE(DataFolder::CreateFolder("a"));
  ASSERT_TRUE(DataFolder::WriteFile("a/b", "inside"));
  WriteText(temp / "outside.txt", "secret");

  const std::vector<std::pair<std::string, std::string>> names = {
      {"..", "\"..\" segment"},
      {"../outside.txt", "\"..\" segment"},
      {"a/../../outside.txt", "\"..\" segment"},
      {"a/..", "\"..\" segment"},
      {".", "\".\" segment"},
      {"./a/b", "\".\" segment"},
      {"a/./b", "\".\" segment"},
      {"/etc/passwd", "absolute path"},
      {(temp / "outside.txt").string(), "absolute path"},
      {"a//b", "empty segment"},
      {"a/", "empty segment"},
      {"", "empty"},
      {"a\\b", "backslash"},
      {"..\\outside.txt", "backslash"},
      {std::string("a\0b", 3), "NUL"},
  };
  const std::vector<std::pair<std::string, std::function<bool(const std::string&)>>> calls = {
      {"CreateFolder", [](const std::string& n) { return DataFolder::CreateFolder(n); }},
      {"Exists", [](const std::string& n) { return DataFolder::Exists(n); }},
      {"ReadFile", [](const std::string& n) { return DataFolder::ReadFile(n).has_value(); }},
      {"WriteFile", [](const std::string& n) { return DataFolder::WriteFile(n, "overwritten"); }},
      {"DeleteFile", [](const std::string& n) { return DataFolder::DeleteFile(n); }},
      {"DeleteFolder", [](const std::string& n) { return DataFolder::DeleteFolder(n); }},
      {"FullPath", [](const std::string& n) { return DataFolder::FullPath(n).has_value(); }},
      {"ListFiles", [](const std::string& n) { return !n.empty() && !DataFolder::ListFiles(n).empty(); }},
  };
  for (const auto& [name, why] : names) {
    EXPECT_FALSE(DataFolder::IsValidName(name)) << name;
    for (const auto& [callName, call] : calls) {
      if (name.empty() && callName == "ListFiles") continue;  // "" lists the root
      SCOPED_TRACE(callName + "(\"" + name + "\")");
      LogCapture log;
      EXPECT_FALSE(call(name));
      EXPECT_TRUE(log.Has(LogLevel::Error, {"[Datos] Refused", why})) << log.All();
    }
  }
  EXPECT_EQ(ReadText(temp / "outside.txt"), "secret");
  EXPECT_EQ(ReadText(root / "a" / "b"), "inside");
  std::vector<std::string> inRoot;
  for (const auto& e : fs::recursive_directory_iterator(root)) inRoot.push_back(fs::relative(e.path(), root).string());
  std::sort(inRoot.begin(), inRoot.end());
  EXPECT_EQ(inRoot, (std::vector<std::string>{"a", "a/b"}));
  EXPECT_FALSE(fs::exists(temp / "etc"));
}

TEST_F(DataFolderTest, NamesThatLookOddButStayInsideAreFine) {
  for (const std::string name : {"...", "..a", "a..", ".oculto", "ñandú ☃.png", "con espacios.txt", "a-b_c.d"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(DataFolder::IsValidName(name));
    ASSERT_TRUE(DataFolder::WriteFile(name, name));
    EXPECT_EQ(DataFolder::ReadText(name), name);
    EXPECT_TRUE(fs::exists(root / name));
  }
}

TEST_F(DataFolderTest, SymlinksLeavingTheRootAreNotFollowed) {
  ASSERT_TRUE(DataFolder::CreateFolder("dentro"));
  ASSERT_TRUE(DataFolder::WriteFile("dentro/real.txt", "real"));
  fs::create_directories(temp / "fuera");
  WriteText(temp / "fuera" / "secret.txt", "secret");
  fs::create_directory_symlink(temp / "fuera", root / "salida");
  fs::create_symlink(temp / "fuera" / "secret.txt", root / "enlace.txt");
  fs::create_symlink(root / "dentro" / "real.txt", root / "atajo.txt");  // stays inside

  const std::vector<std::string> escaping = {"salida/secret.txt", "salida/nuevo.txt", "enlace.txt", "salida"};
  for (const auto& name : escaping) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_FALSE(DataFolder::ReadFile(name).has_value());
    EXPECT_FALSE(DataFolder::WriteFile(name, "pwned"));
    EXPECT_FALSE(DataFolder::DeleteFile(name));
    EXPECT_FALSE(DataFolder::DeleteFolder(name));
    EXPECT_FALSE(DataFolder::Exists(name));
    EXPECT_TRUE(log.Has(LogLevel::Error, {"[Datos] Refused", "outside the data folder"})) << log.All();
  }
  {
    LogCapture log;
    EXPECT_FALSE(DataFolder::CreateFolder("salida/sub"));
    EXPECT_TRUE(DataFolder::ListFiles("salida").empty());
    EXPECT_EQ(log.lines().size(), 2u) << log.All();
  }
  EXPECT_EQ(ReadText(temp / "fuera" / "secret.txt"), "secret");
  EXPECT_FALSE(fs::exists(temp / "fuera" / "nuevo.txt"));
  EXPECT_FALSE(fs::exists(temp / "fuera" / "sub"));

  EXPECT_EQ(DataFolder::ReadText("atajo.txt"), "real");
  EXPECT_EQ(DataFolder::ListFiles(""), (std::vector<std::string>{"atajo.txt"}));
}

TEST_F(DataFolderTest, DeleteFolderTakesItsContentsAndNothingElse) {
  ASSERT_TRUE(DataFolder::CreateFolder("album-unas/sub"));
  ASSERT_TRUE(DataFolder::WriteFile("album-unas/foto-1.png", "a"));
  ASSERT_TRUE(DataFolder::WriteFile("album-unas/sub/x.txt", "b"));
  ASSERT_TRUE(DataFolder::WriteFile("queda.txt", "c"));
  // A link inside the folder to a file outside it: the link goes, its target stays.
  WriteText(temp / "fuera.txt", "fuera");
  fs::create_symlink(temp / "fuera.txt", root / "album-unas" / "enlace.txt");
  std::string error = "unchanged";
  ASSERT_TRUE(DataFolder::DeleteFolder("album-unas", &error));
  EXPECT_EQ(error, "unchanged");
  EXPECT_FALSE(fs::exists(root / "album-unas"));
  EXPECT_EQ(ReadText(root / "queda.txt"), "c");
  EXPECT_EQ(ReadText(temp / "fuera.txt"), "fuera");
  // Failures hand back the system's message.
  LogCapture log;
  EXPECT_FALSE(DataFolder::DeleteFolder("album-unas", &error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(DataFolder::DeleteFolder("../x", &error));
  EXPECT_NE(error.find("\"..\" segment"), std::string::npos) << error;
}

TEST_F(DataFolderTest, ASymlinkedFolderNameRemovesOnlyTheLink) {
  ASSERT_TRUE(DataFolder::CreateFolder("real"));
  ASSERT_TRUE(DataFolder::WriteFile("real/f.txt", "f"));
  fs::create_directory_symlink(root / "real", root / "atajo");
  ASSERT_TRUE(DataFolder::DeleteFolder("atajo"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "atajo")));
  EXPECT_EQ(ReadText(root / "real" / "f.txt"), "f");
}

TEST_F(DataFolderTest, CallsHandBackTheSystemMessageWhenAsked) {
  LogCapture log;
  std::string error;
  EXPECT_FALSE(DataFolder::WriteFile("falta/x.png", std::vector<std::uint8_t>{1}, &error));
  EXPECT_EQ(error, "No such file or directory");
  error.clear();
  EXPECT_FALSE(DataFolder::DeleteFile("nada.png", &error));
  EXPECT_EQ(error, "No such file or directory");
  ASSERT_TRUE(DataFolder::WriteFile("nota.txt", "x"));
  error.clear();
  EXPECT_TRUE(DataFolder::ListFiles("nota.txt", "*", &error).empty());
  EXPECT_EQ(error, "it is not a folder");
  error.clear();
  EXPECT_FALSE(DataFolder::CreateFolder("nota.txt", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(DataFolderTest, ListFilesByPatternSortedByName) {
  ASSERT_TRUE(DataFolder::CreateFolder("album-unas/sub"));
  for (const char* name : {"foto-20260101-101010000.png", "foto-20260101-101010000-mini.png",
                           "foto-20251231-235959999.png", "b.txt", "a.txt", "ab.txt", "ñu.txt", "c.json"}) {
    ASSERT_TRUE(DataFolder::WriteFile(std::string("album-unas/") + name, "x"));
  }
  WriteText(root / "album-unas" / ".foto.png.tmp-123-0", "a writer died here");

  using Names = std::vector<std::string>;
  const std::vector<std::pair<std::string, Names>> cases = {
      {"*",
       {"a.txt", "ab.txt", "b.txt", "c.json", "foto-20251231-235959999.png", "foto-20260101-101010000-mini.png",
        "foto-20260101-101010000.png", "ñu.txt"}},
      {"*.txt", {"a.txt", "ab.txt", "b.txt", "ñu.txt"}},
      {"?.txt", {"a.txt", "b.txt"}},
      {"??.txt", {"ab.txt", "ñu.txt"}},  // ñ is one character
      {"foto-*.png",
       {"foto-20251231-235959999.png", "foto-20260101-101010000-mini.png", "foto-20260101-101010000.png"}},
      {"foto-*-mini.png", {"foto-20260101-101010000-mini.png"}},
      {"foto-????????"
       "-?????????.png",  // split: "??-" would be a trigraph
       {"foto-20251231-235959999.png", "foto-20260101-101010000.png"}},
      {"c.json", {"c.json"}},
      {"*b*", {"ab.txt", "b.txt"}},
      {"x*", {}},
      {"", {}},
      {"sub", {}},  // folders are not files
  };
  for (const auto& [pattern, expected] : cases) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(DataFolder::ListFiles("album-unas", pattern), expected);
  }
  LogCapture log;
  EXPECT_TRUE(DataFolder::ListFiles("no-such-folder", "*").empty());
  EXPECT_TRUE(DataFolder::ListFiles("album-unas", "sub/*").empty());
  EXPECT_TRUE(log.Has(LogLevel::Error, {"[Datos] Refused the pattern"}));
  EXPECT_EQ(log.lines().size(), 1u) << log.All();
}

TEST(DataFolderPattern, MatchesWholeNames) {
  const std::vector<std::tuple<const char*, const char*, bool>> cases = {
      {"abc", "abc", true},   {"abc", "ab", false},   {"abc", "abcd", false},   {"abc", "*", true},
      {"", "*", true},        {"", "?", false},       {"abc", "a*c", true},     {"abbbc", "a*c", true},
      {"abcd", "a*c", false}, {"a.b.c", "*.c", true}, {"aXbXc", "a*b*c", true}, {"acb", "a*b*c", false},
      {"é", "?", true},       {"é", "??", false},     {"añb", "a?b", true},     {"añb", "a*?b", true},
      {"ab", "a**b", true},   {"a*b", "a*b", true},   {"ABC", "abc", false},
  };
  for (const auto& [name, pattern, match] : cases) {
    EXPECT_EQ(DataFolder::MatchesPattern(name, pattern), match) << name << " ~ " << pattern;
  }
}

TEST(DataFolderRoot, DefaultsToTheUserDataFolder) {
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", "/xdg", 1);
  DataFolder::SetRoot("");
  EXPECT_EQ(DataFolder::Root(), "/xdg/fenlora/data");
  if (old) {
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace platform
