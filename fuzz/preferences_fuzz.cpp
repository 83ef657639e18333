// The preferences file as the app reads it at start.
#include "fuzz/fuzz_support.h"
#include "platform/io/preferences.h"

// The input is written to the scratch file before SetFile names it, then a number, a string and a
// key are looked up; Reset comes last, before another input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fenlora::Fuzz::QuietLogs();
  const auto file = Fenlora::Fuzz::Scratch() / "preferences.json";
  Fenlora::Fuzz::WriteBytes(file, data, size);
  platform::Preferences::SetFile(file.string());
  (void)platform::Preferences::GetInt("monedas", 0);
  (void)platform::Preferences::GetString("idioma", "es");
  (void)platform::Preferences::HasKey("fondo");
  platform::Preferences::Reset();
  return 0;
}
