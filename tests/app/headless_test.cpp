// The app's command line in headless mode, run as a child process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/harness.h"

namespace {

namespace fs = std::filesystem;

// Each test starts the built executable through the shell, waits for it to end, and judges it by
// exit code and stderr text. Script writes a script file and returns its path, which the caller
// quotes into the arguments for Run. Run hands back a Result with its own copy of the error text.
// Both helpers use fixed file names in the test's folder, so a later call overwrites the earlier
// file, while Results already taken stay valid.
class HeadlessApp : public platform::Testing::EngineTest {
 protected:
  struct Result {
    int code = -1;
    std::string err;
  };
  // Runs the app with args, HOME and XDG_DATA_HOME pointing into the test's folder.
  Result Run(const std::string& args) {
    const std::string dir = h.TempFolder();
    // args is pasted in unquoted so it can hold several words, which is why callers put single
    // quotes around paths. Stdout is dropped. A hung run is ended after 120 seconds, and timeout
    // then exits with 124, not 0.
    const std::string cmd = "cd '" + dir + "' && env HOME='" + dir + "/home' XDG_DATA_HOME='" + dir +
                            "/xdg' SDL_AUDIODRIVER=dummy timeout 120 '" FENLORA_EXE "' " + args + " >/dev/null 2>'" +
                            dir + "/err.txt'";
    Result r;
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit code of 1 arrives as
    // 256. WEXITSTATUS means something only after a normal exit, so other endings become -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir + "/err.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
  }
  std::string Script(const std::string& text) {
    std::string path = h.TempFolder() + "/script.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // child opens it.
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(HeadlessApp, BadCommandLinesFail) {
  const Result frames = Run("--headless --frames abc");
  EXPECT_NE(frames.code, 0);
  EXPECT_NE(frames.err.find("not a frame count"), std::string::npos) << frames.err;
  // 4294967297 is 2^32 + 1: cut to 32 bits it would be 1, a valid count, and the run would
  // succeed.
  EXPECT_NE(Run("--headless --frames 4294967297").code, 0);
  const Result folder = Run("--headless --script '" + h.TempFolder() + "'");
  EXPECT_NE(folder.code, 0);
  EXPECT_NE(folder.err.find("cannot read the script: Is a directory"), std::string::npos) << folder.err;
  const Result bad = Run("--headless --script '" + Script("frames 1\nscreen 540abc 1170\n") + "'");
  EXPECT_NE(bad.code, 0);
  EXPECT_NE(bad.err.find("script.txt:2: not an integer: 540abc"), std::string::npos) << bad.err;
}

TEST_F(HeadlessApp, DataLineAtTheTopKeepsTheUsersPreferencesUntouched) {
  // The user's own preferences file, unreadable as JSON: reading it logs a line naming it.
  const fs::path user = fs::path(h.TempFolder()) / "xdg" / "fenlora" / "preferences.json";
  fs::create_directories(user.parent_path());
  std::ofstream(user) << "{\"monedas\": 5,,";
  const std::string data = h.TempFolder() + "/dispositivo";
  const std::string shot = h.TempFolder() + "/inicio.png";
  // The data line moves the app's files to another folder before boot. Had the file under xdg been
  // read first, its path would show up in stderr.
  const Result r =
      Run("--headless --script '" + Script("data " + data + "\nscreen 540 1170\nframes 3\nshot " + shot + "\n") + "'");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find(user.string()), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(shot));
  // A shot never replaces a FIFO.
  const std::string fifo = h.TempFolder() + "/tubo.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody reads from this FIFO, so a plain open for writing would block until the timeout. The
  // message check tells a refusal from that timeout, since both exit nonzero.
  const Result f = Run("--headless --script '" + Script("data " + data + "\nframes 1\nshot " + fifo + "\n") + "'");
  EXPECT_NE(f.code, 0);
  EXPECT_NE(f.err.find("script.txt:3: not a regular file: " + fifo), std::string::npos) << f.err;
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(HeadlessApp, TheFirstDrawnFrameOfMainIsLoggedOnce) {
  const std::string line = "[App] First frame drawn: Main";
  const auto times = [&](const std::string& err) {
    std::size_t n = 0;
    // Counting the matches catches a line logged twice, which a single find would let through.
    for (std::size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++n;
    return n;
  };
  const Result frames = Run("--headless --frames 3");
  EXPECT_EQ(frames.code, 0) << frames.err;
  EXPECT_EQ(times(frames.err), 1u) << frames.err;
  // Only the frame after the build draws it.
  const Result none = Run("--headless --frames 0");
  EXPECT_EQ(none.code, 0) << none.err;
  EXPECT_EQ(times(none.err), 0u) << none.err;
  const Result script = Run("--headless --script '" + Script("screen 540 1170\nframes 2\n") + "'");
  EXPECT_EQ(script.code, 0) << script.err;
  EXPECT_EQ(times(script.err), 1u) << script.err;
}

}  // namespace
