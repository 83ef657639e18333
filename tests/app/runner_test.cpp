// The headless runner's script language.
#include "app/runner.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/boot.h"
#include "platform/core/device.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/io/data_folder.h"
#include "platform/io/preferences.h"
#include "platform/testing/harness.h"

namespace Fenlora::App {
namespace {

using RunnerTest = platform::Testing::EngineTest;

// Error messages are compared whole, as script name, line number and reason, so rewording one in
// the runner means changing its row here.
TEST_F(RunnerTest, BadLinesFailWithTheirLineNumber) {
  // The safe-area row depends on this width: an inset of 300 leaves 240 pixels of 540, while one
  // of 540 leaves none.
  platform::Device::SetScreenSize(540, 1170);
  struct Case {
    std::string script, error;
  };
  const Case cases[] = {
      {"frames 2\nbogus 1\n", "s:2: unknown command \"bogus\""},
      {"# comment\n\nscreen 100\n", "s:3: wrong number of arguments"},
      {"wait abc\n", "s:1: not a number: abc"},
      {"key home\n", "s:1: unknown key: home"},
      {"clock 2026-01-01\n", "s:1: wrong number of arguments"},
      // Numbers are whole tokens, finite and within their verb's range.
      {"screen 540abc 1170\n", "s:1: not an integer: 540abc"},
      {"screen 540.5 1170\n", "s:1: not an integer: 540.5"},
      {"screen 100000 100000\n", "s:1: out of range [64, 8192]: 100000"},
      {"screen 1 100000\n", "s:1: out of range [64, 8192]: 1"},
      {"screen 64 8000\n", "s:1: screen shape out of range (the long side at most 4 times the short one): 64 8000"},
      {"frames 4294967297\n", "s:1: out of range [0, 1000000]: 4294967297"},
      {"frames -1\n", "s:1: out of range [0, 1000000]: -1"},
      {"wait 1e300\n", "s:1: out of range [0, 1e+06]: 1e300"},
      {"wait nan\n", "s:1: not a number: nan"},
      {"wait inf\n", "s:1: not a number: inf"},
      {"wait -inf\n", "s:1: not a number: -inf"},
      {"wait 100000\n", "s:1: more than 1000000 frames: 100000"},
      {"step 1e9\n", "s:1: out of range [0, 1]: 1e9"},
      {"step inf\n", "s:1: not a number: inf"},
      {"step 0\n", "s:1: step must be positive"},
      {"tap nan 10\n", "s:1: not a number: nan"},
      {"press 1 2 16\n", "s:1: out of range [0, 15]: 16"},
      {"press 1 2 -1\n", "s:1: out of range [0, 15]: -1"},
      {"dpi -3\n", "s:1: out of range [0, 2000]: -3"},
      {"safe-area 0 0 300 0\nsafe-area 0 0 540 0\n", "s:2: the insets leave no screen"},
      {"seed -1\n", "s:1: not a seed (0 to 18446744073709551615): -1"},
      {"lang x\n", "s:1: not a language code: x"},
      {"lang es/../x\n", "s:1: not a language code: es/../x"},
      {"clock 2026-13-45 25:61:61.000\n",
       "s:1: expected a date and time YYYY-MM-DD HH:MM:SS.mmm: 2026-13-45 25:61:61.000"},
      {"clock 2026-02-29 10:00:00\n", "s:1: expected a date and time YYYY-MM-DD HH:MM:SS.mmm: 2026-02-29 10:00:00"},
      {"clock 2026-01-01 10:00:00.5\n", "s:1: expected a date and time YYYY-MM-DD HH:MM:SS.mmm: 2026-01-01 10:00:00.5"},
      {"log " + h.TempFolder() + "/missing/x.txt\n", "s:1: no folder for " + h.TempFolder() + "/missing/x.txt"},
      {"dump " + h.TempFolder() + "/missing/x.json\n", "s:1: no folder for " + h.TempFolder() + "/missing/x.json"},
      {"log /dev/null\n", "s:1: not a regular file: /dev/null"},
  };
  // A new Runner for each row keeps one script's state in the runner from reaching the next, but
  // the device settings are global and carry over.
  for (const Case& c : cases) {
    Runner r;
    std::string error;
    EXPECT_FALSE(r.RunText(c.script, "s", error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
  // Edge values inside the ranges pass.
  Runner r;
  std::string error;
  // 64 by 256 is exactly the 4 to 1 limit, 18446744073709551615 is 2^64 - 1, the largest seed, and
  // 15 is the highest finger number. The release lifts that same finger again.
  EXPECT_TRUE(
      r.RunText("screen 64 256\nscreen 8192 8192\nclock 2028-02-29 23:00:00\nseed 18446744073709551615\n"
                "lang pt-BR\nstep 1\nwait 0\nframes 0\npress 5 5 15\nrelease 15\n",
                "s", error))
      << error;
  // 2028 is a leap year, so the date is kept as given and not rolled over to 1 March.
  EXPECT_EQ(platform::Device::Now().day, 29);
}

// The boot callback records the device as it finds it, which shows which script lines had run by
// then. The first frames command ends the setup part, so the second lang line comes too late for
// the callback to see.
TEST_F(RunnerTest, SetupLinesApplyBeforeBootAndTheRestAfter) {
  const std::string data = h.TempFolder() + "/dispositivo";
  // The starting values differ from the expected ones, so a callback that never ran can't pass.
  // That is why frames starts at -1: the expected count is 0.
  struct Seen {
    int calls = 0, width = 0, frames = -1;
    std::string language, preferences, root;
  } seen;
  Runner r;
  // The callback holds seen by reference and runs inside RunText, so seen has to be declared
  // before the script is run.
  r.SetBoot([&] {
    ++seen.calls;
    seen.width = platform::Device::ScreenWidth();
    seen.language = platform::Device::Language();
    seen.preferences = platform::Preferences::File();
    seen.root = platform::DataFolder::Root();
    seen.frames = platform::Time::FrameCount();
  });
  std::string error;
  ASSERT_TRUE(
      r.RunText("# setup\ndata " + data + "\nscreen 300 600\nlang en\nframes 2\nlang pt\nframes 1\n", "s", error))
      << error;
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.width, 300);
  EXPECT_EQ(seen.language, "en");
  EXPECT_EQ(seen.preferences, data + "/preferences.json");
  EXPECT_EQ(seen.root, data);
  EXPECT_EQ(seen.frames, 0);  // before the first frame of the script
  // The callback saw "en", and the lang line after the first frames changed it to "pt" once boot
  // was done.
  EXPECT_EQ(platform::Device::Language(), "pt");
  // A script of setup lines only still boots; a bad setup line stops before booting.
  Runner soloSetup;
  // Both runners below share this counter: the first raises it to 1, and the failing script has to
  // leave it there.
  int boots = 0;
  soloSetup.SetBoot([&] { ++boots; });
  ASSERT_TRUE(soloSetup.RunText("screen 300 600\n", "s", error));
  EXPECT_EQ(boots, 1);
  Runner mala;
  mala.SetBoot([&] { ++boots; });
  EXPECT_FALSE(mala.RunText("screen 300 600abc\nframes 1\n", "s", error));
  EXPECT_EQ(boots, 1);
}

// Nothing opens the other end of the FIFO in this test, so code that opened it in the ordinary
// blocking way would hang here instead of failing.
TEST_F(RunnerTest, ScriptsAndOutputsAreRegularFilesOnly) {
  const std::string fifo = h.TempFolder() + "/tubo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  {
    Runner r;
    EXPECT_FALSE(r.RunFile(h.TempFolder(), error));
    // A script that can't be read has no line to blame, so the message starts with its path, where
    // command errors start with name and line number.
    EXPECT_EQ(error, h.TempFolder() + ": cannot read the script: Is a directory");
    EXPECT_FALSE(r.RunFile(fifo, error));  // returns at once instead of waiting for a writer
    EXPECT_EQ(error, fifo + ": cannot read the script: not a regular file (a FIFO)");
  }
  for (const char* verb : {"log", "dump"}) {
    Runner r;
    EXPECT_FALSE(r.RunText(std::string(verb) + " " + fifo + "\n", "s", error)) << verb;
    EXPECT_EQ(error, "s:1: not a regular file: " + fifo);
  }
  // CheckOutputPath judges a path without running a script. It refuses a FIFO, a device and a
  // folder, and accepts a file that doesn't exist yet in a folder that does.
  for (const std::string& path : {fifo, std::string("/dev/null"), h.TempFolder()}) {
    EXPECT_FALSE(CheckOutputPath(path, error)) << path;
  }
  EXPECT_TRUE(CheckOutputPath(h.TempFolder() + "/nuevo.png", error));
  // A log file is emptied and then receives the log.
  const std::string log = h.TempFolder() + "/registro.txt";
  { std::ofstream(log) << "viejo\n"; }
  Runner r;
  // The log stays attached after RunText returns, so the warning logged next still reaches the
  // file.
  ASSERT_TRUE(r.RunText("log " + log + "\n", "s", error)) << error;
  platform::LogWarning("[Prueba] una linea");
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Comparing the whole text proves three things: the old content is gone, the line carries its
  // level, and it can be read while the runner still exists.
  EXPECT_EQ(text, "warning: [Prueba] una linea\n");
}

TEST_F(RunnerTest, SetsDeviceFactsAndAdvancesTheFixedClock) {
  Runner r;
  std::string error;
  // At 0.02 seconds a frame, wait 0.1 runs 5 frames. Without quit, the last line would bring the
  // count to 105.
  ASSERT_TRUE(
      r.RunText("screen 1080 1920\ndpi 440\nsafe-area 0 10 0 20\nlang pt\nstep 0.02\nwait 0.1\n"
                "clock 2026-12-27 10:11:12.345\nquit\nframes 100\n",
                "s", error))
      << error;
  EXPECT_EQ(platform::Device::ScreenWidth(), 1080);
  EXPECT_EQ(platform::Device::Dpi(), 440);
  // The second inset is taken from the bottom and the fourth from the top: y starts at 10, and the
  // height is 1920 - 10 - 20 = 1890.
  EXPECT_EQ(platform::Device::SafeArea(), (platform::Rect{0, 10, 1080, 1890}));
  EXPECT_EQ(platform::Device::Language(), "pt");
  EXPECT_EQ(platform::Time::FrameCount(), 5);  // quit stops the script
  // No frame runs between the clock line and quit, so the milliseconds are still those of the
  // script.
  EXPECT_EQ(platform::Device::Now().millisecond, 345);
  EXPECT_TRUE(r.QuitRequested());
}

TEST_F(RunnerTest, PointerCoordinatesAreFlippedToBottomLeft) {
  platform::Device::SetScreenSize(100, 200);
  Runner r;
  std::string error;
  // Scripts measure y from the top and Input from the bottom, so 20 on a screen 200 high becomes
  // 180. The third number is the finger, which arrives as fingerId.
  ASSERT_TRUE(r.RunText("press 10 20 3\n", "s", error)) << error;
  ASSERT_EQ(platform::Input::TouchCount(), 1);
  EXPECT_EQ(platform::Input::Touches()[0].fingerId, 3);
  EXPECT_EQ(platform::Input::Touches()[0].position, (platform::Vec2{10, 180}));
}

}  // namespace
}  // namespace Fenlora::App

namespace Fenlora::App {
namespace {

// Only the type's name matters here. Renaming it or moving it to another namespace changes the
// text the next test looks for.
class Named : public platform::Component {};

TEST_F(RunnerTest, DumpListsObjectsWithReadableComponentTypes) {
  platform::Object* root = platform::Object::Create("Raiz");
  platform::Object::Create("Hijo", root)->AddComponent<Named>();
  std::string dump = DumpTree();
  EXPECT_NE(dump.find("\"Raiz/Hijo\""), std::string::npos);
  // The raw typeid name from GCC or Clang is mangled, so finding this spelling shows that the dump
  // makes names readable.
  EXPECT_NE(dump.find("Fenlora::App::(anonymous namespace)::Named"), std::string::npos) << dump;
}

}  // namespace
}  // namespace Fenlora::App

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::App {
namespace {

// The path given to tap-object is the chain of object names from the root, here the canvas and its
// child.
TEST_F(RunnerTest, TapObjectClicksAButtonFoundByPathAndDumpShowsItsRect) {
  platform::Device::SetScreenSize(1242, 2688);
  platform::Canvas* canvas = platform::Canvas::Create({.name = "Lienzo"});
  platform::Object* boton = platform::CreateUiObject("Boton", &canvas->object());
  boton->AddComponent<platform::Image>();
  int clicks = 0;
  boton->AddComponent<platform::Button>()->onClick().AddListener([&] { ++clicks; });
  platform::RectOf(boton)->SetSizeDelta({200, 100});
  platform::RectOf(boton)->SetAnchoredPosition({300, 0});
  Runner r;
  std::string error;
  // The whole tap takes place inside RunText, so the click has been counted by the time it
  // returns.
  ASSERT_TRUE(r.RunText("frames 1\ntap-object Lienzo/Boton\n", "s", error)) << error;
  EXPECT_EQ(clicks, 1);
  // The same runner takes a second script, and line numbers start again at 1. A path that matches
  // nothing fails the script instead of being skipped.
  EXPECT_FALSE(r.RunText("tap-object Lienzo/Nada\n", "s", error));
  EXPECT_EQ(error, "s:1: no object with a rect at Lienzo/Nada");
  std::string dump = DumpTree();
  EXPECT_NE(dump.find("\"center\": [\n"), std::string::npos);
  EXPECT_NE(dump.find("921"), std::string::npos) << dump;  // 621 + 300 canvas units from the left
}

}  // namespace
}  // namespace Fenlora::App

#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/ui.h"

namespace Fenlora::App {
namespace {

TEST_F(RunnerTest, DumpShowsASkeletonsDataAndAnimation) {
  platform::InstallUi();
  auto datos = platform::SkeletonData::Parse(
      R"({"name": "prueba", "bones": [{"name": "root"}], "animations": {"idle": {"duration": 2}}})", "prueba");
  ASSERT_TRUE(datos);
  platform::Canvas* canvas = platform::Canvas::Create({.name = "Lienzo"});
  auto* g = platform::SkeletonGraphic::Create(&canvas->object(), datos);
  ASSERT_TRUE(g->animationState()->SetAnimation("idle", true));
  // The state is advanced by hand instead of by running frames, so the time is exactly known: 2.5
  // seconds into a looping animation of 2 seconds wraps to 0.5, the value the dump has to show.
  g->animationState()->Update(2.5f);
  std::string dump = DumpTree();
  EXPECT_NE(dump.find("\"skeleton\": {"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"data\": \"prueba\""), std::string::npos);
  EXPECT_NE(dump.find("\"animation\": \"idle\""), std::string::npos);
  EXPECT_NE(dump.find("\"loop\": true"), std::string::npos);
  EXPECT_NE(dump.find("\"time\": 0.5"), std::string::npos);
}

}  // namespace
}  // namespace Fenlora::App

namespace Fenlora::App {
namespace {

// The files a script names go through the one reader: a FIFO or folder at a script, log, dump or
// data path stops the run with the line and the reason, and nothing waits for a FIFO's other end.
TEST_F(RunnerTest, FifosAndFoldersAtTheScriptsPathsAreRefused) {
  namespace fs = std::filesystem;
  const fs::path dir = h.TempFolder();
  const fs::path fifo = dir / "tubo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(dir / "carpeta");
  std::ofstream(dir / "archivo") << "x";
  // This folder is acceptable in itself, but the preferences.json inside it is a FIFO. The data
  // command therefore has to look at the file too, and its message names the file, not the folder.
  fs::create_directories(dir / "datos-fifo");
  ASSERT_EQ(::mkfifo((dir / "datos-fifo" / "preferences.json").c_str(), 0600), 0);
  struct Case {
    std::string script;
    std::string error;
  };
  // These scripts leave out the final newline, which the loop adds. The row with frames before
  // dump shows that the error carries the line of the failing command, 2, not that of the first.
  const std::vector<Case> cases = {
      {"log " + fifo.string(), "s:1: not a regular file: " + fifo.string()},
      {"dump " + fifo.string(), "s:1: not a regular file: " + fifo.string()},
      {"frames 1\ndump " + (dir / "carpeta").string(), "s:2: not a regular file: " + (dir / "carpeta").string()},
      {"log " + (dir / "falta" / "x.txt").string(), "s:1: no folder for " + (dir / "falta" / "x.txt").string()},
      {"data " + (dir / "archivo").string(), "s:1: not a folder: " + (dir / "archivo").string()},
      {"data " + (dir / "datos-fifo").string(),
       "s:1: " + (dir / "datos-fifo" / "preferences.json").string() + ": not a regular file (a FIFO)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Runner r;
    std::string error;
    EXPECT_FALSE(r.RunText(c.script + "\n", "s", error));
    EXPECT_EQ(error, c.error);
  }
  // The reason differs between a FIFO, a folder and a missing file, so only the start of the
  // message is compared: rfind from position 0 returns 0 only when the text begins with it.
  for (const fs::path& script : {fifo, dir / "carpeta", dir / "nada.txt"}) {
    Runner r;
    std::string error;
    EXPECT_FALSE(r.RunFile(script.string(), error));
    EXPECT_EQ(error.rfind(script.string() + ": cannot read the script: ", 0), 0u) << error;
  }
  // The refused commands must leave the FIFO in place, not replace it with a regular file.
  EXPECT_TRUE(fs::is_fifo(fifo));
  // A regular log file gets the lines.
  Runner r;
  std::string error;
  // The script fails on its second line, yet the log opened by the first stays in use, so the
  // message logged afterwards still lands in the file.
  ASSERT_TRUE(r.RunText("log " + (dir / "registro.txt").string() + "\nbogus\n", "s", error) == false);
  platform::LogInfo("[Prueba] al registro");
  std::ifstream in(dir / "registro.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A search is enough here, because the file may hold other lines besides this one.
  EXPECT_NE(text.find("info: [Prueba] al registro"), std::string::npos) << text;
}

}  // namespace
}  // namespace Fenlora::App
