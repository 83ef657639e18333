// Shared by the phone tests: the phone scene built with contacts made in code (sprites and quiet
// clips of their own levels), in a scene "Prueba", the mixed output captured so a test can tell
// which clips sound in a frame.
#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "phone/escena_telefono.h"
#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/ui/ui_testing.h"
#include "shell/core/idioma.h"
#include "tests/platform/skeleton/skeleton_test_support.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Telefono::Testing {

inline platform::Sprite SpriteDe(std::string nombre, int w = 8, int h = 8,
                                 platform::Color32 color = {200, 150, 100, 255}) {
  std::vector<platform::Color32> px(static_cast<std::size_t>(w * h), color);
  platform::Texture tex = platform::Texture::Create(w, h, px, {.filter = platform::FilterMode::Point, .name = nombre});
  return platform::Sprite::Create({.texture = tex, .name = std::move(nombre)});
}

// Levels of the clips, one bit each of Unidad: any sum of them tells which sound.
inline constexpr float Unidad = 1.0f / 1024;
inline constexpr int Marcar = 1, Ocupado = 2, Colgar = 4, Prender = 8, Apagar = 16, Voz = 32, Saludo = 64, Timbre = 128,
                     Frase = 256;

// A clip whose every sample is the level of `bit`, so the mix of a frame adds the bits of what sounds.
inline platform::SharedClip ClipBit(std::string nombre, int bit, double segundos) {
  auto n = static_cast<std::size_t>(segundos * platform::AudioRate);
  return platform::Share(
      platform::AudioClip(std::move(nombre), std::vector<float>(n * 2, static_cast<float>(bit) * Unidad)));
}

// A character of the skeleton tests with the three animations and a box.
inline platform::SkeletonDataRef Personaje(const std::string& nombre, const std::string& caja = "[-200, 0, 400, 800]") {
  return platform::SkeletonData::Parse(
      platform::SkeletonTesting::TestRecord(
          R"({"idle": {"duration": 1}, "talking": {"duration": 0.5}, "waing": {"duration": 0.8}})", caja),
      nombre);
}

inline TelefonoJuego::Contacto Contacto(const std::string& en, bool primero = false) {
  TelefonoJuego::Contacto c;
  c.nombreEspanol = en + " es";
  c.nombreIngles = en;
  c.nombrePortugues = en + " pt";
  c.primero = primero;
  c.foto = SpriteDe("foto-" + en);
  return c;
}

class TelefonoTest : public Fenlora::Testing::ShellTest {
 protected:
  TelefonoTest() {
    h.Restart();
    platform::Device::SetScreenSize(1242, 2688);
    platform::Scenes::Register("Prueba", [this] {
      tel = Construir(contactos);
      tel->sonidoMarcar = ClipBit("marcar", Marcar, 1.0);
      tel->ocupado = ClipBit("ocupado", Ocupado, 0.4);
      tel->colgar = ClipBit("colgar", Colgar, 0.3);
      tel->prender = ClipBit("prender", Prender, 0.3);
      tel->apagar = ClipBit("apagar", Apagar, 0.3);
      tel->voz = ClipBit("voz", Voz, 6);
      tel->timbreEntrante = ClipBit("timbre", Timbre, 1.0);
      tel->fotoDesconocido = SpriteDe("desconocido");
      if (antesDeDespertar) antesDeDespertar(*tel);
    });
  }

  void Abrir() {
    h.LoadScene("Prueba");
    h.Frames(2);
    platform::Audio::SetCapture(true);
  }

  [[nodiscard]] TelefonoJuego& T() const { return *tel; }

  // The levels sounding in the last frame (left channel, last sample), as bits.
  [[nodiscard]] static int Bits() {
    const std::vector<float>& s = platform::Audio::Captured();
    return s.size() >= 2 ? static_cast<int>(std::lround(s[s.size() - 2] / Unidad)) : 0;
  }
  [[nodiscard]] static bool Suena(int bit) { return (Bits() & bit) != 0; }
  // Runs frames until the condition holds or `segundos` pass; true when it held.
  bool Hasta(const std::function<bool()>& condicion, double segundos) {
    for (double t = 0; t < segundos; t += h.Step()) {
      if (condicion()) return true;
      h.Frames(1);
    }
    return condicion();
  }
  // Runs frames for `segundos`, collecting every bit heard.
  int Oido(double segundos) {
    int bits = 0;
    for (double t = 0; t < segundos; t += h.Step()) {
      h.Frames(1);
      bits |= Bits();
    }
    return bits;
  }
  [[nodiscard]] std::string Estado() const { return T().textoEstado->text(); }
  void TocarTecla(TecladoTelefono& teclado, std::string_view valor) {
    for (TeclaTelefono* t : teclado.object().GetComponentsInChildren<TeclaTelefono>(true))
      if (t->Valor() == valor) {
        platform::PointerEventData e;
        t->OnPointerDown(e);
        t->OnPointerUp(e);
        return;
      }
  }

  std::vector<TelefonoJuego::Contacto> contactos;
  std::function<void(TelefonoJuego&)> antesDeDespertar;
  TelefonoJuego* tel = nullptr;
};

}  // namespace Fenlora::Telefono::Testing
