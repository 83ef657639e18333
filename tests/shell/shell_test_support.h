// Shared by the shell tests: the engine harness with the shell's start hooks, preferences in a
// temporary folder, and a small asset pack written there on demand.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/boot.h"
#include "platform/core/device.h"
#include "platform/io/preferences.h"
#include "platform/render/texture.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"

namespace Fenlora::Testing {

namespace fs = std::filesystem;

inline void EscribirTexto(const fs::path& p, const std::string& texto) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << texto;
}

inline std::string LeerTexto(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 16-bit mono PCM WAV of n samples of a square wave at rate.
inline void EscribirWav(const fs::path& p, int rate, int n) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(static_cast<std::uint32_t>(36 + n * 2));
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(static_cast<std::uint32_t>(n * 2));
  for (int i = 0; i < n; ++i) u16(static_cast<std::uint16_t>(i % 2 ? 8000 : -8000));
}

// The engine booted through the app's table (app/boot.h, no asset pack) and restarted, preferences
// in the harness's fresh temporary folder, the device in English.
class ShellTest : public platform::Testing::EngineTest {
 protected:
  ShellTest() : dir(h.TempFolder()) {
    platform::Resources::Reset();
    platform::Device::SetLanguage("en");
    Fenlora::App::BootForTests();
    h.Restart();
  }
  ~ShellTest() override { platform::Resources::Reset(); }

  // Writes and mounts a pack whose "ficha-de-la-app" record is json, with extra index entries
  // (text to put after the "data" member, e.g. `"clips": {...}`) and a 4x4 sprite "banderas/es".
  void MontarPaquete(const std::string& ficha, const std::string& extra = {}) {
    fs::path pack = dir / "pack";
    platform::PixelBuffer img{4, 4, std::vector<platform::Color32>(16, platform::Color32{255, 255, 255, 255})};
    fs::create_directories(pack / "textures");
    EXPECT_TRUE(img.SavePng((pack / "textures" / "banderas.png").string()));
    EscribirTexto(pack / "data" / "ficha.json", ficha);
    EscribirTexto(pack / "index.json", R"({"version": 1,
      "textures": {"banderas": {"file": "textures/banderas.png"}},
      "sprites": {"banderas/es": {"texture": "banderas", "rect": [0, 0, 4, 4]}},
      "data": {"ficha-de-la-app": {"file": "data/ficha.json"}})" +
                                           (extra.empty() ? std::string() : ", " + extra) + "}");
    EXPECT_TRUE(platform::Resources::Mount(pack.string()));
  }

  // A pack whose record offers exactly these languages.
  void MontarLenguas(bool es, bool en, bool pt) {
    auto b = [](bool v) { return v ? "true" : "false"; };
    MontarPaquete(std::string(R"({"espanol": )") + b(es) + R"(, "ingles": )" + b(en) + R"(, "portugues": )" + b(pt) +
                  "}");
  }

  [[nodiscard]] std::string ArchivoPreferencias() const { return LeerTexto(platform::Preferences::File()); }

  fs::path dir;
};

}  // namespace Fenlora::Testing
