// Shared by the loader's and the trim tests: a small asset pack written into a temporary folder
// with real PNGs and WAVs, in the shape tools/assets gives the framed games.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/texture.h"
#include "platform/resources/resources.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Juegos::Testing {

namespace fs = std::filesystem;

class Paquete {
 public:
  struct Sprite {
    std::string ruta;
    int x, y, w, h;          // rect, y from the top of the texture
    std::string extra = {};  // more members, e.g. R"("trim": [1, 2, 3, 4])"
  };

  explicit Paquete(fs::path carpeta) : dir(std::move(carpeta)) {}

  // A texture of the given pixels (bottom row first) and an atlas over it with these sprites;
  // filtro is the texture's "filter".
  Paquete& Atlas(const std::string& ruta, const platform::PixelBuffer& px, const std::vector<Sprite>& sprites,
                 const std::string& filtro = "point") {
    const std::string archivo = "textures/" + Archivo(ruta) + ".png";
    fs::create_directories(dir / "textures");
    EXPECT_TRUE(px.SavePng((dir / archivo).string()));
    return AtlasSinArchivo(ruta, archivo, sprites, filtro);
  }
  // An atlas whose texture file is not there.
  Paquete& AtlasSinArchivo(const std::string& ruta, const std::string& archivo, const std::vector<Sprite>& sprites,
                           const std::string& filtro = "point") {
    Coma(texturas) += "\"" + ruta + "\": {\"file\": \"" + archivo + "\", \"filter\": \"" + filtro + "\"}";
    std::string lista;
    for (const Sprite& s : sprites) {
      Coma(this->sprites) += "\"" + s.ruta + "\": {\"texture\": \"" + ruta + "\", \"rect\": [" + std::to_string(s.x) +
                             ", " + std::to_string(s.y) + ", " + std::to_string(s.w) + ", " + std::to_string(s.h) +
                             "]" + (s.extra.empty() ? "" : ", " + s.extra) + "}";
      Coma(lista) += "\"" + s.ruta + "\"";
    }
    Coma(atlas) += "\"" + ruta + "\": {\"texture\": \"" + ruta + "\", \"sprites\": [" + lista + "]}";
    return *this;
  }
  // A short WAV clip; sinArchivo leaves its file out.
  Paquete& Clip(const std::string& ruta, bool sinArchivo = false) {
    const std::string archivo = "audio/" + Archivo(ruta) + ".wav";
    if (!sinArchivo) Fenlora::Testing::EscribirWav(dir / archivo, 48000, 480);
    Coma(clips) += "\"" + ruta + "\": {\"file\": \"" + archivo + "\"}";
    return *this;
  }
  // The shared set as tools/assets makes it: the atlas "juegos/comun" (sprites of 8 x 8 pixels,
  // the tray 16 x 4), the snowflake and the six clips.
  Paquete& Comun() {
    platform::PixelBuffer px{40, 20, std::vector<platform::Color32>(800, platform::Color32{255, 255, 255, 255})};
    Atlas("juegos/comun", px,
          {{"juegos/comun/casita", 0, 0, 8, 8},
           {"juegos/comun/regresar", 8, 0, 8, 8},
           {"juegos/comun/siguiente", 16, 0, 8, 4},
           {"juegos/comun/palomita", 24, 0, 8, 8},
           {"juegos/comun/JUEGOS-bandeja", 0, 10, 16, 4}});
    Atlas("MAINSCENE", px, {{"MAINSCENE-copo", 32, 0, 8, 8}});
    for (const char* c : {"casita", "regresar", "siguiente", "paso", "festejo", "aparece"})
      Clip(std::string("juegos/comun/") + c);
    return *this;
  }
  // Writes index.json and mounts the pack.
  void Montar() const {
    Fenlora::Testing::EscribirTexto(dir / "index.json", "{\"version\": 1, \"textures\": {" + texturas +
                                                            "}, \"sprites\": {" + sprites + "}, \"atlases\": {" +
                                                            atlas + "}, \"clips\": {" + clips + "}}");
    EXPECT_TRUE(platform::Resources::Mount(dir.string()));
  }

  fs::path dir;

 private:
  static std::string Archivo(std::string ruta) {
    for (char& c : ruta)
      if (c == '/') c = '.';
    return ruta;
  }
  static std::string& Coma(std::string& s) {
    if (!s.empty()) s += ", ";
    return s;
  }
  std::string texturas, sprites, atlas, clips;
};

}  // namespace Fenlora::Juegos::Testing
