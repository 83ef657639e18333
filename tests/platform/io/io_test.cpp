/*
 * Checks that Engine::Start, once InstallIo has run, loads Preferences from the file again, so the
 * saved key survives.
 */
#include "platform/io/io.h"

#include <gtest/gtest.h>

#include "io_test_support.h"
#include "platform/core/engine.h"

namespace platform {
namespace {

TEST(Io, EngineStartRereadsPreferencesFromTheirFile) {
  IoTesting::TempFolder temp;
  InstallIo();
  InstallIo();  // a second call replaces the hook
  Preferences::SetFile((temp / "p.json").string());
  Preferences::SetInt("guardado", 1);
  ASSERT_TRUE(Preferences::Save());
  // Comes after Save, so this key is in memory but not in the file when Start runs.
  Preferences::SetInt("sin-guardar", 2);

  Engine::Start();
  EXPECT_EQ(Preferences::GetInt("guardado"), 1);
  EXPECT_FALSE(Preferences::HasKey("sin-guardar"));
  EXPECT_EQ(Preferences::File(), (temp / "p.json").string());
  Engine::Shutdown();
  Preferences::Reset();
}

}  // namespace
}  // namespace platform
