// The resource store over a small pack written into a temporary folder.
#include "platform/resources/resources.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/core/device.h"
#include "platform/core/scene.h"
#include "platform/io/png.h"
#include "platform/testing/harness.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// 16-bit mono PCM WAV of n samples at rate.
void WriteWav(const fs::path& p, int rate, int n) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + n * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(n * 2);
  for (int i = 0; i < n; ++i) u16(static_cast<std::uint16_t>(i % 2 ? 8000 : -8000));
}

class ResourcesTest : public Testing::EngineTest {
 protected:
  ResourcesTest() {
    dir = fs::temp_directory_path() / ("fenlora-res-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    PngImage img{8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 255)};
    fs::create_directories(dir / "textures");
    EXPECT_TRUE(SavePng(img, (dir / "textures" / "atlas.png").string()));
    WriteWav(dir / "audio" / "tap.wav", 24000, 2400);
    WriteText(dir / "data" / "record.json", R"({"nombre": " Fenlora "})");
    WriteText(dir / "index.json", R"({
      "version": 1,
      "textures": {"atlas": {"file": "textures/atlas.png", "filter": "point"}},
      "sprites": {
        "ui/a": {"texture": "atlas", "rect": [0, 0, 4, 4], "pivot": [0, 1], "border": [1, 1, 1, 1], "ppu": 50},
        "ui/b": {"texture": "atlas", "rect": [4, 0, 4, 2]},
        "ui/c": {"texture": "atlas", "rect": [4, 2, 4, 2], "pivot": [0.25, 1.5], "trim": [1, 2, 3, 4]}
      },
      "atlases": {"ui/set": {"texture": "atlas", "sprites": ["ui/b", "ui/a"]},
                  "ui/recortes": {"texture": "atlas", "sprites": ["ui/c"]}},
      "clips": {"tap": {"file": "audio/tap.wav"}},
      "data": {"record": {"file": "data/record.json"}}
    })");
    Resources::Reset();
    EXPECT_TRUE(Resources::Mount(dir.string()));
  }
  ~ResourcesTest() override {
    Resources::Reset();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(ResourcesTest, SpritesCarryTheirIndexSettingsAndShareOneTexture) {
  Sprite a = Resources::LoadSprite("ui/a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a.name(), "a");
  EXPECT_EQ(a.rect(), (Rect{0, 0, 4, 4}));
  EXPECT_EQ(a.pivot(), (Vec2{0, 1}));
  EXPECT_EQ(a.border(), (Edges{1, 1, 1, 1}));
  EXPECT_EQ(a.pixelsPerUnit(), 50);
  EXPECT_EQ(a.texture().filter(), FilterMode::Point);
  Sprite b = Resources::LoadSprite("ui/b");
  EXPECT_EQ(b.rect(), (Rect{4, 2, 4, 2}));  // y from the top of the image becomes y from the bottom
  EXPECT_EQ(a.texture(), b.texture());
  EXPECT_EQ(Resources::LoadSprite("ui/a"), a);  // cached
}

TEST_F(ResourcesTest, AtlasListsSpritesInItsOrder) {
  Atlas atlas = Resources::LoadAtlas("ui/set");
  ASSERT_EQ(atlas.sprites.size(), 2u);
  EXPECT_EQ(atlas.sprites[0].name(), "b");
  EXPECT_EQ(atlas.Find("a"), Resources::LoadSprite("ui/a"));
}

TEST_F(ResourcesTest, TrimmedSpritesKnowTheirUntrimmedSizeBySpriteAndByAtlas) {
  for (const Sprite& c : {Resources::LoadSprite("ui/c"), Resources::LoadAtlas("ui/recortes").Find("c")}) {
    ASSERT_TRUE(c);
    EXPECT_EQ(c.trim(), (Edges{1, 2, 3, 4}));
    EXPECT_EQ(c.rect().size(), (Vec2{4, 2}));
    EXPECT_EQ(c.originalSize(), (Vec2{8, 8}));  // the rect grown by the cut margins
    EXPECT_EQ(c.pivot(), (Vec2{0.25f, 1.5f}));
  }
  EXPECT_EQ(Resources::LoadSprite("ui/b").trim(), Edges{});
  EXPECT_EQ(Resources::LoadSprite("ui/b").originalSize(), (Vec2{4, 2}));
}

TEST_F(ResourcesTest, ClipsAndDataLoad) {
  SharedClip clip = Resources::LoadClip("tap");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 0.1, 1e-3);  // resampled to the mixer's rate, same length
  EXPECT_EQ(Resources::LoadData("record").value_or(""), R"({"nombre": " Fenlora "})");
  EXPECT_TRUE(Resources::Exists("ui/set"));
  EXPECT_FALSE(Resources::Exists("nothing"));
}

TEST_F(ResourcesTest, MissingResourcesGiveNoneAndAWarning) {
  EXPECT_FALSE(Resources::LoadSprite("ui/none"));
  EXPECT_FALSE(Resources::LoadClip("none"));
  EXPECT_FALSE(Resources::LoadData("none"));
  EXPECT_TRUE(Resources::LoadAtlas("none").sprites.empty());
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Recursos] Missing sprite \"ui/none\""));
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Recursos] Missing clip \"none\""));
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Recursos] Missing data record \"none\""));
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Recursos] Missing atlas \"none\""));
}

TEST_F(ResourcesTest, UnloadKeepsHeldSpritesValid) {
  Sprite a = Resources::LoadSprite("ui/a");
  Resources::Unload("ui/a");
  Resources::Unload("atlas");
  EXPECT_TRUE(a);
  EXPECT_EQ(a.texture().width(), 8);
  EXPECT_NE(Resources::LoadSprite("ui/a"), a);  // loaded anew
}

TEST_F(ResourcesTest, TexturesWaitForTheirFirstUseToDecode) {
  Sprite a = Resources::LoadSprite("ui/a");
  ASSERT_TRUE(a);
  EXPECT_FALSE(a.texture().decoded());          // no GL context here: nothing drew it yet
  EXPECT_EQ(a.texture().size(), (Vec2{8, 4}));  // the size comes from the header
  EXPECT_EQ(a.texture().ReadPixels().At(7, 3), (Color32{255, 255, 255, 255}));
  EXPECT_TRUE(a.texture().decoded());
}

TEST_F(ResourcesTest, DecodingAheadIsTheTextureTheSpriteThenShows) {
  Resources::DecodeAhead("ui/a");  // a sprite's path: its atlas texture starts decoding
  const long logged = static_cast<long>(h.Log().size());
  Resources::DecodeAhead("ui/none");  // names nothing: no warning, the load that shows it warns
  EXPECT_EQ(static_cast<long>(h.Log().size()), logged);
  Sprite a = Resources::LoadSprite("ui/a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a.texture(), Resources::LoadTexture("atlas"));
  EXPECT_EQ(a.texture().ReadPixels().At(7, 3), (Color32{255, 255, 255, 255}));
  EXPECT_TRUE(a.texture().decoded());
}

TEST_F(ResourcesTest, AClipDecodedAheadIsTheClipTheLoadGives) {
  Resources::DecodeAhead("tap");
  Resources::DecodeAhead("tap");  // already on its way: nothing more
  SharedClip ahead = Resources::LoadClip("tap");
  ASSERT_TRUE(ahead);
  EXPECT_EQ(Resources::LoadClip("tap"), ahead);  // cached as any load
  EXPECT_NEAR(ahead->length(), 0.1, 1e-3);
  Resources::DecodeAhead("tap");  // loaded: nothing
  Resources::Unload("tap");
  SharedClip again = Resources::LoadClip("tap");
  ASSERT_TRUE(again);
  EXPECT_NE(again, ahead);
  EXPECT_EQ(std::vector<float>(again->data(), again->data() + 2 * again->samples()),
            std::vector<float>(ahead->data(), ahead->data() + 2 * ahead->samples()));
  // Unloaded while on its way, or not taken by the screen it was for, the next load reads the
  // file again.
  Resources::DecodeAhead("tap");
  Resources::UnloadAll();
  EXPECT_TRUE(Resources::LoadClip("tap"));
  Resources::Unload("tap");
  Resources::DecodeAhead("tap");
  Resources::ReleaseUnused();
  EXPECT_TRUE(Resources::LoadClip("tap"));
}

TEST_F(ResourcesTest, ReleaseUnusedKeepsOnlyTexturesSomethingHolds) {
  Texture held;
  {
    Sprite a = Resources::LoadSprite("ui/a");
    (void)Resources::LoadAtlas("ui/set");
    held = a.texture();
    Resources::ReleaseUnused();
    EXPECT_EQ(Resources::LoadSprite("ui/a"), a);  // a sprite outside the store keeps its texture cached
  }
  Resources::ReleaseUnused();
  EXPECT_EQ(Resources::LoadTexture("atlas"), held);  // a texture handle outside keeps it too
  Sprite b = Resources::LoadSprite("ui/b");
  held = {};
  b = {};
  const long before = Resources::LoadTexture("atlas").useCount();
  EXPECT_GT(before, 1);
  Resources::ReleaseUnused();
  // Nothing outside held it: the store let it go, and the next load makes a new one.
  Texture again = Resources::LoadTexture("atlas");
  EXPECT_EQ(again.useCount(), 2);  // the store's entry and this handle
}

TEST_F(ResourcesTest, UnusedTexturesGoAtTheNextSceneChange) {
  InstallResources();
  h.Restart();
  static Sprite shown;  // what the scene's one image would hold
  Scenes::Register("Uno", [] { shown = Resources::LoadSprite("ui/a"); });
  Scenes::Register("Dos", [] { shown = {}; });
  h.LoadScene("Uno");
  // Still cached while the scene shows it: the texture's handles are the store's entry, the
  // sprite's and this one.
  EXPECT_EQ(Resources::LoadTexture("atlas").useCount(), 3);
  h.LoadScene("Dos");
  EXPECT_EQ(Resources::LoadTexture("atlas").useCount(), 2);  // loaded anew, without the old sprite
}

// A texture that fails to load is tried once: the sprites on it (one by one and through an atlas)
// come back empty without a line each, until the pack is unloaded and the file fixed.
TEST_F(ResourcesTest, ATextureThatFailsToLoadIsTriedAndLoggedOnce) {
  WriteText(dir / "textures" / "atlas.png", "not a png");
  Resources::Reset();
  ASSERT_TRUE(Resources::Mount(dir.string()));
  h.ClearLog();
  for (const char* sprite : {"ui/a", "ui/b", "ui/a"}) EXPECT_FALSE(Resources::LoadSprite(sprite)) << sprite;
  EXPECT_TRUE(Resources::LoadAtlas("ui/set").sprites.empty());
  EXPECT_FALSE(Resources::LoadTexture("atlas"));
  // The header is read when the texture is opened (decoding waits for its first use): one line.
  int fileLines = 0, renderLines = 0;
  for (const auto& l : h.Log()) {
    fileLines += l.text.find("atlas.png") != std::string::npos;
    renderLines += l.text.find("[Render] Cannot read PNG") != std::string::npos;
  }
  EXPECT_EQ(fileLines, 1);
  EXPECT_EQ(renderLines, 1);
  // After an unload the texture is tried again, and loads once its file is good.
  PngImage img{8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 255)};
  ASSERT_TRUE(SavePng(img, (dir / "textures" / "atlas.png").string()));
  Resources::Unload("atlas");
  EXPECT_TRUE(Resources::LoadSprite("ui/a"));
}

// Pictures that cover the screen are stored no larger than the largest screen of the run needs,
// by the rectangles drawn from them; headless, where that screen is unknown, every pixel stays.
TEST_F(ResourcesTest, ScreenPicturesAreStoredAtWhatTheLargestScreenDrawsOfThem) {
  const fs::path pack = dir / "fondos";
  PngImage picture{600, 1300, std::vector<std::uint8_t>(600u * 1300u * 4u, 200)};
  fs::create_directories(pack / "textures");
  ASSERT_TRUE(SavePng(picture, (pack / "textures" / "fondo.png").string()));
  ASSERT_TRUE(SavePng(picture, (pack / "textures" / "doble.png").string()));
  WriteText(pack / "index.json", R"({
    "version": 1,
    "textures": {"fondo": {"file": "textures/fondo.png"}, "doble": {"file": "textures/doble.png"},
                 "suelta": {"file": "textures/fondo.png"}},
    "sprites": {"fondos/uno": {"texture": "fondo", "rect": [0, 0, 600, 1300]},
                "fondos/entero": {"texture": "doble", "rect": [0, 0, 600, 1300]},
                "fondos/mitad": {"texture": "doble", "rect": [0, 0, 300, 650]}},
    "atlases": {"fondos/dos": {"texture": "doble", "sprites": ["fondos/entero", "fondos/mitad"]}}
  })");
  ASSERT_TRUE(Resources::Mount(pack.string()));

  // Headless: marked or not, the file's every pixel.
  Resources::MarkScreenPicture("fondos/uno");
  Sprite headless = Resources::LoadSprite("fondos/uno");
  ASSERT_TRUE(headless);
  EXPECT_EQ(headless.texture().storedWidth(), 600);
  EXPECT_EQ(headless.texture().ReadPixels().At(599, 1299), (Color32{200, 200, 200, 200}));
  Resources::Unload("fondo");

  struct Case {
    const char* what;
    const char* path;
    const char* texture;
    int largestW, largestH, storedW, storedH;
  };
  const Case cases[] = {
      // Covering 150 x 200 needs a quarter of the width (the height would need less).
      {"a sprite", "fondos/uno", "fondo", 150, 200, 150, 325},
      {"a screen as large as the file keeps it whole", "fondos/uno", "fondo", 600, 1300, 600, 1300},
      {"a larger screen keeps it whole", "fondos/uno", "fondo", 2000, 2000, 600, 1300},
      // The half-sized sprite needs twice as many of the texture's pixels as the whole one.
      {"an atlas: its smallest cover wins", "fondos/dos", "doble", 150, 200, 300, 650},
      {"a texture by name", "suelta", "suelta", 100, 400, 185, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Device::SetLargestScreen(c.largestW, c.largestH);
    Resources::MarkScreenPicture(c.path);
    const Texture t = Resources::LoadTexture(c.texture);
    ASSERT_TRUE(t);
    EXPECT_EQ(t.size(), (Vec2{600, 1300}));
    EXPECT_EQ(t.storedWidth(), c.storedW);
    EXPECT_EQ(t.storedHeight(), c.storedH);
    Resources::Unload(c.texture);
  }

  // Marked after it was opened but before it decoded: the bound still applies. Once decoding has
  // started, the texture stays as it is until it is loaded anew.
  Device::SetLargestScreen(150, 200);
  Resources::Reset();
  ASSERT_TRUE(Resources::Mount(pack.string()));
  const Texture opened = Resources::LoadTexture("fondo");
  EXPECT_EQ(opened.storedWidth(), 600);
  Resources::MarkScreenPicture("fondos/uno");
  EXPECT_EQ(opened.storedWidth(), 150);
  Resources::DecodeAhead("doble");
  Resources::MarkScreenPicture("fondos/dos");
  EXPECT_EQ(Resources::LoadTexture("doble").storedWidth(), 600);
  Resources::MarkScreenPicture("fondos/none");  // names nothing: nothing, no warning
  EXPECT_FALSE(h.Logged(LogLevel::Warning, "[Recursos] Missing sprite \"fondos/none\""));
  // A screen picture is never written or read back; one that is shrunk says so if asked.
  EXPECT_TRUE(opened.ReadPixels().empty());
}

}  // namespace
}  // namespace platform
