/*
 * Builds a small pack folder on disk for each test, mounts it through AssetPack and checks what
 * lookups by name return and what is logged. The fixture writes real PNG files and an index.json
 * but leaves mounting to the test, so a test can first replace the index or remove files. A
 * LogCapture has to exist before the call whose lines it should catch. AssetPack and Templates
 * keep their state between calls, so the fixture resets both after each test. The last test covers
 * Templates, which maps names to builder functions and needs no pack.
 */
#include "platform/io/asset_pack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "io_test_support.h"
#include "platform/io/png.h"
#include "platform/io/templates.h"

namespace platform {
namespace {

using IoTesting::LogCapture;
using IoTesting::TempFolder;
using IoTesting::WriteText;
namespace fs = std::filesystem;

// Writes an opaque white image, 4 bytes a pixel, and makes its folder first. The tests depend on
// its size alone, which the mount reads to fill in texture sizes and to turn sprite rects over.
void WritePng(const fs::path& path, int width, int height) {
  fs::create_directories(path.parent_path());
  ASSERT_TRUE(SavePng(PngImage{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 255)}, path));
}

// A pack with a 64 x 32 atlas texture, a 10 x 20 single image, one clip and one data record.
constexpr std::string_view IndexJson = R"({
  "version": 1,
  "textures": {
    "botones": {"file": "textures/botones.png", "filter": "point", "wrap": "repeat"},
    "boton-toque": {"file": "textures/boton-toque.png"}
  },
  "sprites": {
    "botones/arriba-izquierda": {"texture": "botones", "rect": [0, 0, 16, 8], "pivot": [0, 1], "ppu": 50},
    "botones/abajo": {"texture": "botones", "rect": [16, 8, 16, 24], "border": [1, 2, 3, 4]},
    "botones/centro": {"texture": "botones", "rect": [40, 10, 8, 12]},
    "boton-toque": {"texture": "boton-toque", "rect": [0, 0, 10, 20]}
  },
  "atlases": {
    "botones": {"texture": "botones", "sprites": ["botones/centro", "botones/arriba-izquierda", "botones/abajo"]}
  },
  "clips": {
    "sonidos/pop": {"file": "audio/pop.wav"},
    "musica/tema": {"file": "audio/tema.ogg", "stream": true}
  },
  "data": {
    "ficha-de-la-app": {"file": "data/ficha-de-la-app.json"}
  }
})";

class AssetPackTest : public ::testing::Test {
 protected:
  // The audio files named in the index are never written: looking up a clip gives its path without
  // needing the file. Nothing is mounted here, so each test can still change the folder.
  void SetUp() override {
    pack = temp / "pack";
    WritePng(pack / "textures" / "botones.png", 64, 32);
    WritePng(pack / "textures" / "boton-toque.png", 10, 20);
    fs::create_directories(pack / "data");
    WriteText(pack / "data" / "ficha-de-la-app.json", R"({"nombre": "Fenlora"})");
    WriteText(pack / "index.json", IndexJson);
  }
  void TearDown() override {
    // Mounted packs and registered templates would otherwise be found by the next test, whose
    // folder is a different one.
    AssetPack::Reset();
    Templates::Reset();
  }

  TempFolder temp;
  fs::path pack;
};

TEST_F(AssetPackTest, TexturesCarryAbsoluteFilesSettingsAndSize) {
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  auto botones = AssetPack::Texture("botones");
  ASSERT_TRUE(botones.has_value());
  EXPECT_EQ(botones->name, "botones");
  EXPECT_EQ(botones->file, (pack / "textures" / "botones.png").string());
  EXPECT_TRUE(fs::path(botones->file).is_absolute());
  EXPECT_EQ(botones->filter, TextureFilter::Point);
  EXPECT_EQ(botones->wrap, TextureWrap::Repeat);
  // The index gives no size; 64 x 32 comes from the PNG itself.
  EXPECT_EQ(botones->width, 64);
  EXPECT_EQ(botones->height, 32);

  auto toque = AssetPack::Texture("boton-toque");
  ASSERT_TRUE(toque.has_value());
  // This entry sets neither filter nor wrap, so the defaults apply: bilinear and clamp.
  EXPECT_EQ(toque->filter, TextureFilter::Bilinear);
  EXPECT_EQ(toque->wrap, TextureWrap::Clamp);
  EXPECT_EQ(AssetPack::MountedFolders(), std::vector<std::string>{pack.string()});
}

// The index measures a rect's y from the top of the texture, and Sprite gives it from the bottom:
// y = texture height - top - rect height. In the 32 high atlas, top 0 with height 8 gives 24, and
// top 8 with height 24 gives 0. "botones/centro" stays at 10 because 32 - 10 - 12 is 10 again.
TEST_F(AssetPackTest, SpriteRectsTurnToABottomLeftOrigin) {
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  struct Case {
    const char* path;
    const char* name;
    Rect rect;  // bottom-left origin
    Vec2 pivot;
    Vec4 border;
    float ppu;
  };
  // Entries that leave out pivot, border or ppu show the defaults: the centre, no border and 100.
  // The name is the last part of the path.
  const std::vector<Case> cases = {
      {"botones/arriba-izquierda", "arriba-izquierda", {0, 24, 16, 8}, {0, 1}, {}, 50},
      {"botones/abajo", "abajo", {16, 0, 16, 24}, {0.5f, 0.5f}, {1, 2, 3, 4}, 100},
      {"botones/centro", "centro", {40, 10, 8, 12}, {0.5f, 0.5f}, {}, 100},
      {"boton-toque", "boton-toque", {0, 0, 10, 20}, {0.5f, 0.5f}, {}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto s = AssetPack::Sprite(c.path);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->path, c.path);
    EXPECT_EQ(s->name, c.name);
    EXPECT_EQ(s->rect, c.rect);
    EXPECT_EQ(s->pivot, c.pivot);
    EXPECT_EQ(s->border, c.border);
    EXPECT_EQ(s->pixelsPerUnit, c.ppu);
  }
  EXPECT_EQ(AssetPack::Sprite("botones/abajo")->texture, "botones");
  // The rect as the index has it is kept beside the turned one.
  EXPECT_EQ(AssetPack::Sprite("botones/abajo")->rectFromTop, (Rect{16, 8, 16, 24}));
}

TEST_F(AssetPackTest, AtlasesKeepTheirOrderAndClipsAndDataResolve) {
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  auto atlas = AssetPack::Atlas("botones");
  ASSERT_TRUE(atlas.has_value());
  EXPECT_EQ(atlas->texture, "botones");
  // The order is the one in the atlas's own list, which is neither alphabetical nor the order of
  // the "sprites" section.
  EXPECT_EQ(atlas->sprites, (std::vector<std::string>{"botones/centro", "botones/arriba-izquierda", "botones/abajo"}));
  auto sprites = AssetPack::AtlasSprites("botones");
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[0].name, "centro");
  // AtlasSprites gives full sprites in that same order, with rects already turned: "botones/abajo"
  // is last and its y is 32 - 8 - 24 = 0.
  EXPECT_EQ(sprites[2].rect, (Rect{16, 0, 16, 24}));

  auto pop = AssetPack::Clip("sonidos/pop");
  ASSERT_TRUE(pop.has_value());
  EXPECT_EQ(pop->file, (pack / "audio" / "pop.wav").string());
  // "stream" is left out for this clip and counts as false.
  EXPECT_FALSE(pop->stream);
  EXPECT_TRUE(AssetPack::Clip("musica/tema")->stream);

  EXPECT_EQ(AssetPack::Data("ficha-de-la-app")->file, (pack / "data" / "ficha-de-la-app.json").string());
  // Data gives only the record's path; ReadData opens the file and returns its text unchanged.
  EXPECT_EQ(AssetPack::ReadData("ficha-de-la-app"), R"({"nombre": "Fenlora"})");
}

TEST_F(AssetPackTest, MissingNamesGiveNothingAndNoLogLine) {
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  // Starts after the mount, so the lines checked below can come only from the lookups.
  LogCapture log;
  // Near misses as well as a plain unknown name: other letter case, a folder with its slash, and a
  // file path without its extension. Names must match exactly.
  for (const char* name : {"no-existe", "Boton-Toque", "botones/", "", "textures/botones"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(AssetPack::Texture(name).has_value());
    EXPECT_FALSE(AssetPack::Sprite(name).has_value());
    EXPECT_FALSE(AssetPack::Atlas(name).has_value());
    EXPECT_TRUE(AssetPack::AtlasSprites(name).empty());
    EXPECT_FALSE(AssetPack::Clip(name).has_value());
    EXPECT_FALSE(AssetPack::Data(name).has_value());
    EXPECT_FALSE(AssetPack::ReadData(name).has_value());
  }
  EXPECT_TRUE(log.lines().empty()) << log.All();
  // Kinds do not mix: a texture name is not a sprite or an atlas name.
  EXPECT_FALSE(AssetPack::Sprite("botones").has_value());
  // The same holds the other way: a clip's name finds no texture.
  EXPECT_FALSE(AssetPack::Texture("sonidos/pop").has_value());
}

TEST_F(AssetPackTest, MissingFilesAreReportedButDoNotStopTheMount) {
  fs::remove(pack / "textures" / "boton-toque.png");
  fs::remove(pack / "data" / "ficha-de-la-app.json");
  LogCapture log;
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Pack]", "boton-toque.png"})) << log.All();
  // The texture stays in the pack with a height of 0, since there is no image to read a size from.
  EXPECT_EQ(AssetPack::Texture("boton-toque")->height, 0);
  // With no height the rect cannot be turned and stays as written. Applying the formula with 0
  // would have given y = 0 - 0 - 20 = -20.
  EXPECT_EQ(AssetPack::Sprite("boton-toque")->rect, (Rect{0, 0, 10, 20}));

  // The mount does not drop a record whose file is gone. The failure shows only when ReadData
  // tries to open it, as an error line and no text.
  EXPECT_TRUE(AssetPack::Data("ficha-de-la-app").has_value());
  EXPECT_FALSE(AssetPack::ReadData("ficha-de-la-app").has_value());
  EXPECT_TRUE(log.Has(LogLevel::Error, {"[Pack] Cannot read data \"ficha-de-la-app\"", "No such file or directory"}))
      << log.All();
}

// In the 10 x 20 texture, "fuera" reaches x = 5 + 10 = 15 and, from the top, y = 15 + 10 = 25, so
// it is over on both axes. "dentro" fills the texture exactly and counts as inside.
TEST_F(AssetPackTest, SpritesReachingOutsideTheirTextureAreReported) {
  WriteText(pack / "index.json", R"({"version": 1, "textures": {"t": {"file": "textures/boton-toque.png"}},
    "sprites": {"dentro": {"texture": "t", "rect": [0, 0, 10, 20]}, "fuera": {"texture": "t", "rect": [5, 15, 10, 10]}}})");
  LogCapture log;
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"[Pack] Sprite \"fuera\" reaches outside its texture \"t\" (10 x 20)"}))
      << log.All();
  // One line for the sprite, not one for each side it crosses, and none for "dentro".
  EXPECT_EQ(log.lines().size(), 1u) << log.All();
  // The sprite is reported but not cut or dropped: y = 20 - 15 - 10 = -5.
  EXPECT_EQ(AssetPack::Sprite("fuera")->rect, (Rect{5, -5, 10, 10}));
}

TEST_F(AssetPackTest, ABrokenIndexMountsNothing) {
  // Faults in the index as a whole, as opposed to one entry: bad JSON, a wrong top level, a
  // missing or wrong version (the text "1" is not the number 1) and a section of the wrong type.
  // The last case nests 10000 lists and must be refused at the depth limit.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"version\": 1,", "not valid JSON"},
      {"[]", "not an object"},
      {"{}", "\"version\" must be 1"},
      {R"({"version": 2})", "\"version\" must be 1"},
      {R"({"version": "1"})", "\"version\" must be 1"},
      {R"({"version": 1, "textures": []})", "\"textures\" is not an object"},
      {R"({"version": 1, "data": {"d": )" + std::string(10000, '[') + std::string(10000, ']') + "}}",
       "nested deeper than 64 levels"},
  };
  for (const auto& [index, why] : cases) {
    // Cut to 80 characters because the deeply nested case is over 20000 long.
    SCOPED_TRACE(index.substr(0, 80));
    // Each case starts with nothing mounted, so an empty MountedFolders afterwards says something
    // about this index alone.
    AssetPack::Reset();
    WriteText(pack / "index.json", index);
    LogCapture log;
    EXPECT_FALSE(AssetPack::Mount(pack.string()));
    EXPECT_TRUE(
        log.Has(LogLevel::Error, {"[Pack] Broken index", (pack / "index.json").string(), why, "nothing mounted"}))
        << log.All();
    EXPECT_TRUE(AssetPack::MountedFolders().empty());
    EXPECT_FALSE(AssetPack::Texture("t").has_value());
  }
  LogCapture log;
  EXPECT_FALSE(AssetPack::Mount((temp / "no-pack").string()));
  // A folder that is not there is logged as unreadable with the system's reason, which is a
  // different message from that for a broken index.
  EXPECT_TRUE(log.Has(LogLevel::Error, {"[Pack] Cannot read", "no-pack", "No such file or directory"})) << log.All();
}

// A folder or FIFO in the index's place is a pack that cannot be read (no wait for a writer);
// a data record that is one gives an error line and no text.
TEST_F(AssetPackTest, AnIndexOrRecordThatIsNoFileIsRefused) {
  fs::remove(pack / "index.json");
  // mkfifo fails if the name is taken, hence the remove before it. Opening a FIFO for reading
  // normally blocks until a writer comes, and none does here, so a plain open would hang the test.
  ASSERT_EQ(::mkfifo((pack / "index.json").c_str(), 0600), 0);
  LogCapture log;
  EXPECT_FALSE(AssetPack::Mount(pack.string()));
  EXPECT_TRUE(
      log.Has(LogLevel::Error, {"[Pack] Cannot read", "index.json", "not a regular file (a FIFO)", "nothing mounted"}))
      << log.All();
  fs::remove(pack / "index.json");
  // A folder has its own message, so the single LogCapture can tell this refusal from the FIFO's.
  fs::create_directories(pack / "index.json");
  EXPECT_FALSE(AssetPack::Mount(pack.string()));
  EXPECT_TRUE(log.Has(LogLevel::Error, {"[Pack] Cannot read", "index.json", "Is a directory", "nothing mounted"}));
  fs::remove_all(pack / "index.json");
  // The good index is back, so only the data record is wrong from here on.
  WriteText(pack / "index.json", IndexJson);
  fs::remove(pack / "data" / "ficha-de-la-app.json");
  ASSERT_EQ(::mkfifo((pack / "data" / "ficha-de-la-app.json").c_str(), 0600), 0);
  // A FIFO in a record's place does not stop the mount; only reading that record fails.
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  EXPECT_FALSE(AssetPack::ReadData("ficha-de-la-app"));
  EXPECT_TRUE(log.Has(LogLevel::Error, {"[Pack] Cannot read data \"ficha-de-la-app\"", "not a regular file (a FIFO)"}));
}

// One broken entry costs only itself: every case has a good texture, sprite, clip and record
// beside it, which mount, and a warning names the broken entry and what is wrong with it.
TEST_F(AssetPackTest, ABrokenEntryIsSkippedAndTheRestMounts) {
  const std::string good = R"("bueno": {"file": "textures/boton-toque.png"})";
  // Here "t" is a well-formed entry whose image does not exist. That alone does not get it
  // skipped, so sprites and atlases using "t" fail for their own fault and not for their
  // texture's.
  const std::string texture = R"("textures": {"t": {"file": "t.png"}, )" + good + "}";
  const std::string goodSprite = R"("s-bueno": {"texture": "bueno", "rect": [0, 0, 1, 1]})";
  struct Case {
    std::string sections;  // without the good clip and record
    std::string entry;     // the broken entry's kind and name as the warning gives it
    std::string why;
  };
  // Has no "t" at all, which the unknown-texture case needs.
  const std::string onlyGood = R"("textures": {)" + good + "}";
  // Each row has a single fault. Among the less obvious ones, paths that leave the pack or are
  // absolute are refused, and 1e300 is valid JSON but far beyond what a float can hold, so it
  // counts as not being a number for the rect.
  const std::vector<Case> cases = {
      {R"("textures": {"t": "t.png", )" + good + "}", "textures \"t\"", "is not an object"},
      {R"("textures": {"t": {}, )" + good + "}", "textures \"t\"", "\"file\" must be a text"},
      {R"("textures": {"t": {"file": "../fuera.png"}, )" + good + "}", "textures \"t\"",
       "relative path inside the pack"},
      {R"("textures": {"t": {"file": "/etc/x.png"}, )" + good + "}", "textures \"t\"", "relative path inside the pack"},
      {R"("textures": {"t": {"file": "t.png", "filter": "linear"}, )" + good + "}", "textures \"t\"", "\"filter\""},
      {R"("textures": {"t": {"file": "t.png", "wrap": "mirror"}, )" + good + "}", "textures \"t\"", "\"wrap\""},
      {onlyGood + R"(, "sprites": {"s": {"texture": "t", "rect": [0, 0, 1, 1]}})", "sprites \"s\"",
       "unknown texture \"t\""},
      {texture + R"(, "sprites": {"s": {"texture": "t"}})", "sprites \"s\"", "\"rect\" is missing"},
      {texture + R"(, "sprites": {"s": {"texture": "t", "rect": [0, 0, 1]}})", "sprites \"s\"",
       "\"rect\" must be 4 numbers"},
      {texture + R"(, "sprites": {"s": {"texture": "t", "rect": [0, 0, 1, "1"]}})", "sprites \"s\"",
       "\"rect\" must be 4 numbers"},
      {texture + R"(, "sprites": {"s": {"texture": "t", "rect": [0, 0, 1, 1e300]}})", "sprites \"s\"",
       "\"rect\" must be 4 numbers"},
      {texture + R"(, "sprites": {"s": {"texture": "t", "rect": [0, 0, -1, 1]}})", "sprites \"s\"", "negative size"},
      {texture + R"(, "sprites": {"s": {"texture": "t", "rect": [0, 0, 1, 1], "ppu": 0}})", "sprites \"s\"",
       "\"ppu\" must be a positive number"},
      {texture + R"(, "sprites": {"s": {"texture": "t", "rect": [0, 0, 1, 1], "pivot": [0]}})", "sprites \"s\"",
       "\"pivot\" must be 2 numbers"},
      {texture + R"(, "sprites": {"s": {"texture": "t", "rect": [0, 0, 1, 1], "trim": [1, 2]}})", "sprites \"s\"",
       "\"trim\" must be 4 numbers"},
      {texture + R"(, "sprites": {"s": {"texture": "t", "rect": [0, 0, 1, 1], "trim": [0, -1, 0, 0]}})",
       "sprites \"s\"", "\"trim\" must not be negative"},
      {texture + R"(, "atlases": {"a": {"texture": "t", "sprites": "s"}})", "atlases \"a\"",
       "must be a list of sprite names"},
      {onlyGood + R"(, "clips": {"c": {"file": "c.ogg", "stream": "yes"}})", "clips \"c\"",
       "\"stream\" must be true or false"},
      {onlyGood + R"(, "data": {"d": {"file": 3}})", "data \"d\"", "\"file\" must be a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sections);
    // Without this, the entries of the case before would still be mounted and could answer the
    // lookups below.
    AssetPack::Reset();
    // The good clip and record join the case's own sections (a second "clips" key would replace them).
    std::string index = R"({"version": 1, )" + c.sections;
    // A case that brings its own section is left as it is, and the matching check further down is
    // skipped for it by the same test on the text.
    if (c.sections.find("\"clips\"") == std::string::npos) index += R"(, "clips": {"c-bueno": {"file": "c.ogg"}})";
    if (c.sections.find("\"data\"") == std::string::npos) index += R"(, "data": {"d-bueno": {"file": "d.json"}})";
    if (c.sections.find("\"sprites\"") == std::string::npos) index += R"(, "sprites": {)" + goodSprite + "}";
    index += "}";
    WriteText(pack / "index.json", index);
    LogCapture log;
    ASSERT_TRUE(AssetPack::Mount(pack.string())) << log.All();
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, {"[Pack] Skipped a broken entry", (pack / "index.json").string(), c.entry, c.why}))
        << log.All();
    // A broken entry is worth a warning only; the mount as a whole succeeded, so no error line may
    // appear.
    EXPECT_FALSE(log.Has(LogLevel::Error, {""})) << log.All();
    EXPECT_TRUE(AssetPack::Texture("bueno").has_value());
    // The warning's text begins with the section name, which picks the lookup that must find
    // nothing for this case.
    if (c.entry.starts_with("textures")) { EXPECT_FALSE(AssetPack::Texture("t").has_value()); }
    if (c.entry.starts_with("sprites")) { EXPECT_FALSE(AssetPack::Sprite("s").has_value()); }
    if (c.entry.starts_with("atlases")) { EXPECT_FALSE(AssetPack::Atlas("a").has_value()); }
    if (c.entry.starts_with("clips")) { EXPECT_FALSE(AssetPack::Clip("c").has_value()); }
    if (c.entry.starts_with("data")) { EXPECT_FALSE(AssetPack::Data("d").has_value()); }
    if (c.sections.find("\"clips\"") == std::string::npos) { EXPECT_TRUE(AssetPack::Clip("c-bueno").has_value()); }
    if (c.sections.find("\"data\"") == std::string::npos) { EXPECT_TRUE(AssetPack::Data("d-bueno").has_value()); }
  }
}

// An atlas naming a sprite that is not there (most often one skipped as broken) keeps the others.
TEST_F(AssetPackTest, AnAtlasLeavesOutAnUnknownSprite) {
  // The atlas lists one good sprite, "roto", which is skipped for having no rect, and "x", which
  // is defined nowhere. Both unknown names get their own warning and "s" alone remains.
  WriteText(pack / "index.json", R"({"version": 1, "textures": {"t": {"file": "textures/botones.png"}},
      "sprites": {"s": {"texture": "t", "rect": [0, 0, 1, 1]}, "roto": {"texture": "t"}},
      "atlases": {"a": {"texture": "t", "sprites": ["s", "roto", "x"]}}})");
  LogCapture log;
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  ASSERT_TRUE(AssetPack::Atlas("a").has_value());
  EXPECT_EQ(AssetPack::Atlas("a")->sprites, std::vector<std::string>{"s"});
  EXPECT_EQ(AssetPack::AtlasSprites("a").size(), 1u);
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"atlases \"a\"", "unknown sprite \"roto\""})) << log.All();
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"atlases \"a\"", "unknown sprite \"x\""})) << log.All();
}

// The failed mount must leave the list of folders and the lookups just as they were, with the
// first pack still answering.
TEST_F(AssetPackTest, ABrokenIndexLeavesEarlierPacksMounted) {
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  const fs::path broken = temp / "broken";
  fs::create_directories(broken);
  WriteText(broken / "index.json", "{");
  LogCapture log;
  EXPECT_FALSE(AssetPack::Mount(broken.string()));
  EXPECT_EQ(AssetPack::MountedFolders(), std::vector<std::string>{pack.string()});
  EXPECT_TRUE(AssetPack::Sprite("boton-toque").has_value());
}

// Both packs define the texture and sprite "boton-toque" with different images and rects, so the
// returned rect tells which pack answered.
TEST_F(AssetPackTest, LaterPacksWinAndUnmountRestoresEarlierOnes) {
  const fs::path extra = temp / "extra";
  WritePng(extra / "t" / "otro.png", 10, 40);
  WriteText(extra / "index.json", R"({
    "version": 1,
    "textures": {"boton-toque": {"file": "t/otro.png"}},
    "sprites": {
      "boton-toque": {"texture": "boton-toque", "rect": [0, 0, 10, 10]},
      "nuevo": {"texture": "boton-toque", "rect": [0, 10, 10, 10]}
    }
  })");
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  ASSERT_TRUE(AssetPack::Mount(extra.string() + "/"));  // a trailing slash names the same folder
  EXPECT_EQ(AssetPack::MountedFolders(), (std::vector<std::string>{pack.string(), extra.string()}));

  // The later pack's image is 40 high, so y = 40 - 0 - 10 = 30. For "nuevo" it is 40 - 10 - 10 =
  // 20.
  EXPECT_EQ(AssetPack::Sprite("boton-toque")->rect, (Rect{0, 30, 10, 10}));
  EXPECT_EQ(AssetPack::Texture("boton-toque")->file, (extra / "t" / "otro.png").string());
  EXPECT_EQ(AssetPack::Sprite("nuevo")->rect, (Rect{0, 20, 10, 10}));
  EXPECT_TRUE(AssetPack::Sprite("botones/abajo").has_value());  // still from the first pack

  // Mounting the first pack again puts it on top.
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  // The folder moves to the end of the list and is not listed twice, and the end of the list wins.
  EXPECT_EQ(AssetPack::MountedFolders(), (std::vector<std::string>{extra.string(), pack.string()}));
  EXPECT_EQ(AssetPack::Sprite("boton-toque")->rect, (Rect{0, 0, 10, 20}));

  // The first call removes the pack and gives true; the second finds nothing to remove and gives
  // false. A single Unmount is enough although the folder was mounted twice.
  EXPECT_TRUE(AssetPack::Unmount(pack.string()));
  EXPECT_FALSE(AssetPack::Unmount(pack.string()));
  // The other pack answers again with its own rect, while names that only the removed pack had are
  // gone.
  EXPECT_EQ(AssetPack::Sprite("boton-toque")->rect, (Rect{0, 30, 10, 10}));
  EXPECT_FALSE(AssetPack::Sprite("botones/abajo").has_value());

  AssetPack::Reset();
  EXPECT_TRUE(AssetPack::MountedFolders().empty());
  EXPECT_FALSE(AssetPack::Sprite("nuevo").has_value());
}

// The pivot is in fractions of the rect and may fall outside 0 to 1. Here -0.1 of the width 20 is
// 2 left of the rect, within the left margin of 3, and 1.2 of the height 10 is 2 above it, within
// the top margin of 7.
TEST_F(AssetPackTest, TrimMarginsAreReadAsTheyAreAndDefaultToNone) {
  WriteText(pack / "index.json", R"({
    "version": 1,
    "textures": {"botones": {"file": "textures/botones.png"}},
    "sprites": {
      "recortado": {"texture": "botones", "rect": [4, 2, 20, 10], "pivot": [-0.1, 1.2], "trim": [3, 0, 5.5, 7]},
      "entero": {"texture": "botones", "rect": [0, 0, 8, 8]}
    }
  })");
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  auto recortado = AssetPack::Sprite("recortado");
  ASSERT_TRUE(recortado.has_value());
  // left, bottom, right, top as the index gives them; the pivot may lie in a cut margin
  EXPECT_EQ(recortado->trim, (Vec4{3, 0, 5.5f, 7}));
  EXPECT_EQ(recortado->pivot, (Vec2{-0.1f, 1.2f}));
  // Turned over like any other rect, 32 - 2 - 10 = 20, with the margins left out of the sum.
  EXPECT_EQ(recortado->rect, (Rect{4, 20, 20, 10}));  // the rect itself is not grown
  EXPECT_EQ(AssetPack::Sprite("entero")->trim, (Vec4{}));
}

TEST_F(AssetPackTest, ListGivesTheNamesInsideAFolderOverEveryPack) {
  const fs::path extra = temp / "extra";
  WritePng(extra / "t.png", 4, 4);
  // Repeats "sonidos/pop" from the first pack and adds two near misses: "sonidosx/c", which shares
  // the letters but not the folder, and "sonidos", which is the folder's name itself.
  WriteText(extra / "index.json", R"({
    "version": 1,
    "textures": {"t": {"file": "t.png"}},
    "sprites": {"sonidos/a/b": {"texture": "t", "rect": [0, 0, 1, 1]}},
    "atlases": {"sonidos/a/b": {"texture": "t", "sprites": ["sonidos/a/b"]}},
    "clips": {"sonidos/pop": {"file": "pop.wav"}, "sonidos/a/b": {"file": "b.wav"}, "sonidosx/c": {"file": "c.wav"},
              "sonidos": {"file": "d.wav"}}
  })");
  ASSERT_TRUE(AssetPack::Mount(pack.string()));
  ASSERT_TRUE(AssetPack::Mount(extra.string()));
  struct Caso {
    AssetKind kind;
    std::string carpeta;
    std::vector<std::string> nombres;
  };
  // A folder gives the same list with or without its trailing slash. "musica" is found though only
  // the lower pack has it, an unknown folder gives an empty list, and the texture "botones" is not
  // inside a folder of that name.
  const std::vector<Caso> casos = {
      // sorted, each name once though two packs hold it, subfolders included, "sonidosx/" and the
      // folder's own name left out
      {AssetKind::Clip, "sonidos", {"sonidos/a/b", "sonidos/pop"}},
      {AssetKind::Clip, "sonidos/", {"sonidos/a/b", "sonidos/pop"}},
      {AssetKind::Clip, "sonidos/a", {"sonidos/a/b"}},
      {AssetKind::Clip, "musica", {"musica/tema"}},
      {AssetKind::Clip, "nada", {}},
      {AssetKind::Atlas, "sonidos", {"sonidos/a/b"}},
      {AssetKind::Sprite, "botones", {"botones/abajo", "botones/arriba-izquierda", "botones/centro"}},
      {AssetKind::Texture, "botones", {}},
      {AssetKind::Data, "", {"ficha-de-la-app"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.carpeta);
    EXPECT_EQ(AssetPack::List(c.kind, c.carpeta), c.nombres);
  }
}

TEST_F(AssetPackTest, TemplatesAreBuildersByName) {
  int sentinel = 0;
  auto* parent = reinterpret_cast<Object*>(&sentinel);  // never dereferenced: the builder only passes it on
  std::vector<Object*> calls;
  // Notes each parent it is given and returns it, so the tests can see both that it ran and what
  // was passed on.
  Templates::Register("PantallaCarga", [&](Object* p) {
    calls.push_back(p);
    return p;
  });
  EXPECT_FALSE(Templates::Find("Configuracion").has_value());
  // An unknown name gives null and calls no builder.
  EXPECT_EQ(Templates::Instantiate("Configuracion", parent), nullptr);

  auto builder = Templates::Find("PantallaCarga");
  ASSERT_TRUE(builder.has_value());
  EXPECT_EQ((*builder)(parent), parent);
  // Null here is the builder's own answer, as it returns the parent it was given. The entry in
  // calls tells this apart from an unknown name.
  EXPECT_EQ(Templates::Instantiate("PantallaCarga", nullptr), nullptr);
  EXPECT_EQ(calls, (std::vector<Object*>{parent, nullptr}));

  Templates::Register("PantallaCarga", [](Object*) { return static_cast<Object*>(nullptr); });  // replaces
  Templates::Instantiate("PantallaCarga", parent);
  // Still 2: the new builder ran in place of the old one, which would have added a third entry.
  EXPECT_EQ(calls.size(), 2u);

  Templates::Unregister("PantallaCarga");
  EXPECT_FALSE(Templates::Find("PantallaCarga").has_value());
}

}  // namespace
}  // namespace platform
