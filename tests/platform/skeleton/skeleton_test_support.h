// A small character made in code for the skeleton tests: solid-colour images in one atlas.
#pragma once
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/testing/harness.h"

namespace platform::SkeletonTesting {

// A line of the level holding the text anywhere.
inline bool LoggedPart(const Testing::Harness& h, LogLevel level, std::string_view part) {
  for (const auto& l : h.Log())
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}

// One 8 x 8 texture of four 4 x 4 colour cells: red, green, blue, white (bottom row first).
inline Atlas TestAtlas() {
  std::vector<Color32> px(64);
  const Color32 cells[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) px[static_cast<std::size_t>(y) * 8 + x] = cells[(y / 4) * 2 + x / 4];
  Texture tex = Texture::Create(8, 8, px, {.filter = FilterMode::Point});
  Atlas atlas;
  atlas.name = "prueba";
  const char* names[4] = {"rojo", "verde", "azul", "blanco"};
  for (int i = 0; i < 4; ++i) {
    SpriteDef d;
    d.texture = tex;
    // Inset by one pixel so bilinear sampling never reaches a neighbour cell.
    const int row = i / 2;
    d.rect = {static_cast<float>((i % 2) * 4 + 1), static_cast<float>(row * 4 + 1), 2, 2};
    d.name = names[i];
    atlas.sprites.push_back(Sprite::Create(d));
  }
  return atlas;
}

// root -> cuerpo (0, 10) -> brazo (5, 0). Slots: "cuerpo" (red 20 x 20 on cuerpo), "brazo"
// (green 10 x 4, offset 5 along the arm), "cara" (blue, or white as "cara-b", on cuerpo).
inline std::string TestRecord(const std::string& animations = "{}", const std::string& bounds = "[-10, 0, 30, 20]") {
  return R"({"name": "prueba", "bounds": )" + bounds + R"(,
    "bones": [{"name": "root"}, {"name": "cuerpo", "parent": "root", "y": 10},
              {"name": "brazo", "parent": "cuerpo", "x": 5}],
    "slots": [{"name": "cuerpo", "bone": "cuerpo", "attachment": "cuerpo"},
              {"name": "brazo", "bone": "brazo", "attachment": "brazo", "color": "ffffff80"},
              {"name": "cara", "bone": "cuerpo", "attachment": "cara"}],
    "attachments": {"cuerpo": {"cuerpo": {"image": "rojo", "width": 20, "height": 20}},
                    "brazo": {"brazo": {"image": "verde", "x": 5, "width": 10, "height": 4}},
                    "cara": {"cara": {"image": "azul", "y": 4, "width": 4, "height": 4},
                             "cara-b": {"image": "blanco", "y": 4, "width": 4, "height": 4, "color": "ff0000ff"}}},
    "animations": )" +
         animations + "}";
}

}  // namespace platform::SkeletonTesting
