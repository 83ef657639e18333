// The pack's index.json: mounted from a folder with one texture, one clip and one record, then
// every name in it looked up and the records read.
#include "fuzz/fuzz_support.h"
#include "platform/io/asset_pack.h"
#include "platform/io/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fenlora::Fuzz::QuietLogs();
  const auto pack = Fenlora::Fuzz::Scratch() / "pack";
  static const bool ready = [&] {
    std::filesystem::create_directories(pack / "textures");
    std::filesystem::create_directories(pack / "data");
    (void)platform::SavePng({4, 4, std::vector<std::uint8_t>(64, 200)}, (pack / "textures" / "t.png").string());
    const std::string record = R"({"dibujos": ["casa"]})";
    Fenlora::Fuzz::WriteBytes(pack / "data" / "d.json", reinterpret_cast<const std::uint8_t*>(record.data()),
                              record.size());
    return true;
  }();
  (void)ready;
  Fenlora::Fuzz::WriteBytes(pack / "index.json", data, size);
  platform::AssetPack::Reset();
  if (platform::AssetPack::Mount(pack.string())) {
    for (const char* name : {"t", "s", "a", "c", "d", "botones", "casa"}) {
      (void)platform::AssetPack::Texture(name);
      (void)platform::AssetPack::Sprite(name);
      (void)platform::AssetPack::AtlasSprites(name);
      (void)platform::AssetPack::Clip(name);
      (void)platform::AssetPack::ReadData(name);
    }
  }
  platform::AssetPack::Reset();
  return 0;
}
