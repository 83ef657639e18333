// Storage costs the app pays at its natural pauses: saving a colouring canvas and its thumbnail,
// saving preferences after each change, mounting the asset pack at start-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/io/io.h"

namespace {

namespace fs = std::filesystem;

// A picture like a child's colouring: flat regions with a few strokes, not noise.
platform::PngImage Drawing(int width, int height) {
  // Four bytes per pixel. The cast comes first so the whole product is worked out in size_t: 1242
  // x 2688 gives 13,353,984 bytes.
  platform::PngImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &image.rgba[(std::size_t(y) * width + x) * 4];
      // Blocks of 97 x 131 pixels take one of five values in turn: the pixel (200, 300) is in
      // column 2 and row 2, so region 4.
      const int region = (x / 97 + y / 131) % 5;
      // Slanted lines: 6 of every 173 values of x + 2y are stroke. At (200, 300) the sum is 800,
      // which leaves 108, so that pixel is not on one.
      const bool stroke = (x + 2 * y) % 173 < 6;
      // With region at most 4, red stays within 240 and green does not fall below 95, so both fit
      // a byte. Region 4 gives (240, 95, 128).
      p[0] = stroke ? 20 : static_cast<std::uint8_t>(60 * region);
      p[1] = stroke ? 20 : static_cast<std::uint8_t>(255 - 40 * region);
      p[2] = static_cast<std::uint8_t>(stroke ? 20 : 128);
      p[3] = 255;
    }
  }
  return image;
}

// Makes a new, uniquely named directory and aborts if it cannot. The caller owns it and removes it
// at the end.
fs::path TempDir() {
  std::string pattern = (fs::temp_directory_path() / "fenlora-io-bench-XXXXXX").string();
  // mkdtemp writes the final name over the X characters in place, so it needs the string's own
  // writable buffer.
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void BM_EncodePng(benchmark::State& state) {
  const auto image = Drawing(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = platform::EncodePng(image);
    size = bytes->size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["png_bytes"] = static_cast<double>(size);
  // Throughput counts the raw RGBA bytes that go in, not the PNG bytes that come out, so encoding
  // and decoding rates can be compared.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.rgba.size()));
}
BENCHMARK(BM_EncodePng)->Args({1242, 2688})->Args({256, 256})->Unit(benchmark::kMillisecond);

void BM_DecodePng(benchmark::State& state) {
  const auto image = Drawing(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // Encoded once before the loop, so only decoding is timed.
  const auto bytes = *platform::EncodePng(image);
  for (auto _ : state) {
    auto decoded = platform::DecodePng(bytes);
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.rgba.size()));
}
BENCHMARK(BM_DecodePng)->Args({1242, 2688})->Args({256, 256})->Unit(benchmark::kMillisecond);

void BM_FlipRows(benchmark::State& state) {
  auto image = Drawing(1242, 2688);
  // Flips the same image in place again and again. The direction alternates but each pass moves
  // the same rows, so no fresh copy is needed.
  for (auto _ : state) {
    platform::FlipRows(image);
    // Makes the compiler treat the flipped pixels as observed, so the writes are not dropped.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.rgba.size()));
}
BENCHMARK(BM_FlipRows)->Unit(benchmark::kMicrosecond);

// Includes the fsync that makes the write survive a power cut.
void BM_PreferencesSave(benchmark::State& state) {
  const fs::path dir = TempDir();
  // Points the process-wide store at the temporary directory, so the benchmark does not write over
  // real preferences.
  platform::Preferences::SetFile((dir / "preferences.json").string());
  // Twelve small numbers and one string of 8000 characters give the file some bulk, so a save
  // costs more than writing a single key.
  for (int i = 0; i < 12; ++i) platform::Preferences::SetInt("clave-" + std::to_string(i), i);
  platform::Preferences::SetString("vestir-munecas", std::string(8000, 'a'));
  for (auto _ : state) {
    platform::Preferences::SetInt("monedas", static_cast<int>(state.iterations()));
    // A failed save marks the run as an error instead of reporting a time for work that was not
    // done.
    if (!platform::Preferences::Save()) state.SkipWithError("save failed");
  }
  // The shared store is reset before its directory is deleted.
  platform::Preferences::Reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_PreferencesSave)->Unit(benchmark::kMicrosecond);

void BM_DataFolderWrite(benchmark::State& state) {
  const fs::path dir = TempDir();
  platform::DataFolder::SetRoot(dir.string());
  const std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)), 7);
  for (auto _ : state) {
    // The same name is written every time, so after the first pass this measures replacing an
    // existing file.
    if (!platform::DataFolder::WriteFile("foto.png", bytes)) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  platform::DataFolder::SetRoot("");
  fs::remove_all(dir);
}
BENCHMARK(BM_DataFolderWrite)->Arg(100 * 1024)->Unit(benchmark::kMicrosecond);

// Writes a small pack by hand, index and pictures, then times mounting it over and over.
void BM_AssetPackMount(benchmark::State& state) {
  const fs::path dir = TempDir();
  fs::create_directories(dir / "textures");
  // Use a multiple of ten: each texture serves ten sprites, so 2000 sprites need t0 to t199 and
  // sprite 1999 points at t199. With 2005 the last five would name t200, which is not made.
  const int sprites = static_cast<int>(state.range(0));
  std::string index = R"({"version": 1, "textures": {)";
  for (int t = 0; t < sprites / 10; ++t) {
    const std::string file = "textures/t" + std::to_string(t) + ".png";
    // A 4 x 4 picture at four bytes a pixel is 64 bytes, all of them 255: opaque white.
    if (!platform::SavePng(platform::PngImage{4, 4, std::vector<std::uint8_t>(64, 255)}, (dir / file).string()))
      std::abort();
    // The comma goes before every entry but the first, since JSON allows none after the last.
    index += (t ? "," : "") + std::string("\"t") + std::to_string(t) + "\": {\"file\": \"" + file + "\"}";
  }
  index += R"(}, "sprites": {)";
  for (int s = 0; s < sprites; ++s) {
    index += (s ? "," : "") + std::string("\"juego/sprite-") + std::to_string(s) + "\": {\"texture\": \"t" +
             std::to_string(s / 10) + "\", \"rect\": [0, 0, 4, 4], \"pivot\": [0.5, 0], \"border\": [1, 1, 1, 1]}";
  }
  index += "}}";
  // The temporary stream closes at the end of this statement, so the index is fully written before
  // the first mount reads it.
  std::ofstream(dir / "index.json") << index;
  for (auto _ : state) {
    if (!platform::AssetPack::Mount(dir.string())) state.SkipWithError("mount failed");
  }
  state.counters["sprites"] = sprites;
  platform::AssetPack::Reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_AssetPackMount)->Arg(2000)->Unit(benchmark::kMillisecond);

// All 2000 sprites share one texture here, because the pack is mounted once, outside the timing,
// and only finding a sprite by name is measured.
void BM_SpriteLookup(benchmark::State& state) {
  const fs::path dir = TempDir();
  std::string index = R"({"version": 1, "textures": {"t": {"file": "t.png"}}, "sprites": {)";
  for (int s = 0; s < 2000; ++s) {
    index += (s ? "," : "") + std::string("\"juego/sprite-") + std::to_string(s) +
             R"(": {"texture": "t", "rect": [0, 0, 4, 4]})";
  }
  index += "}}";
  std::ofstream(dir / "index.json") << index;
  if (!platform::SavePng(platform::PngImage{4, 4, std::vector<std::uint8_t>(64, 255)}, (dir / "t.png").string()))
    std::abort();
  if (!platform::AssetPack::Mount(dir.string())) std::abort();
  int i = 0;
  // Built before the loop so that making the strings is not timed. All three exist in the index,
  // so this covers lookups that succeed, not misses.
  const std::string names[3] = {"juego/sprite-17", "juego/sprite-1999", "juego/sprite-1000"};
  for (auto _ : state) {
    // Cycling through three names keeps the loop from asking for the same sprite twice in a row.
    auto sprite = platform::AssetPack::Sprite(names[i++ % 3]);
    benchmark::DoNotOptimize(sprite);
  }
  platform::AssetPack::Reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_SpriteLookup);

}  // namespace

BENCHMARK_MAIN();
