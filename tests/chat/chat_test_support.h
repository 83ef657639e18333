// Shared by the chat tests: the chat scene built with contacts made in code (sprites and quiet
// clips of their own levels), in a scene "Prueba", the mixed output captured so a test can tell
// which clips sound in a frame.
#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "chat/escena_chat.h"
#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_testing.h"
#include "shell/core/idioma.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Chat::Testing {

// A plain sprite of one colour.
inline platform::Sprite SpriteDe(std::string nombre, int w, int h, platform::Color32 color) {
  std::vector<platform::Color32> px(static_cast<std::size_t>(w * h), color);
  platform::Texture tex = platform::Texture::Create(w, h, px, {.filter = platform::FilterMode::Point, .name = nombre});
  return platform::Sprite::Create({.texture = tex, .name = std::move(nombre)});
}

// A clip whose every sample is `nivel`, so the mix of a frame adds the levels of what sounds.
inline platform::SharedClip ClipNivel(std::string nombre, float nivel, double segundos = 0.2) {
  auto n = static_cast<std::size_t>(segundos * platform::AudioRate);
  return platform::Share(platform::AudioClip(std::move(nombre), std::vector<float>(n * 2, nivel)));
}

// Levels of the clips: any sum of them is unique.
inline constexpr float Recibir = 0.01f, Enviar = 0.02f, Propio = 0.04f, Voz = 0.08f;

inline MensajeChat Msj(std::string es, std::string en, std::string pt = {}, platform::Sprite icono = {}) {
  return {std::move(es), std::move(en), std::move(pt), std::move(icono)};
}

// A story of n messages "<tag> 1" .. "<tag> n".
inline HistoriaChat Historia(const std::string& tag, int n) {
  HistoriaChat h;
  for (int i = 1; i <= n; ++i) h.mensajes.push_back(Msj(tag + " " + std::to_string(i), tag + " " + std::to_string(i)));
  return h;
}

inline ContactosChat::Contacto Contacto(const std::string& en, std::vector<HistoriaChat> historias,
                                        bool primero = false) {
  ContactosChat::Contacto c;
  c.nombreEspanol = en + " es";
  c.nombreIngles = en;
  c.nombrePortugues = en + " pt";
  c.historias = std::move(historias);
  c.primero = primero;
  c.imagen = SpriteDe("foto-" + en, 8, 8, {200, 150, 100, 255});
  return c;
}

class ChatTest : public Fenlora::Testing::ShellTest {
 protected:
  ChatTest() {
    h.Restart();
    platform::Device::SetScreenSize(1242, 2688);
    platform::Scenes::Register("Prueba", [this] {
      lista = Construir(contactos);
      ChatEmojis* c = lista->chat.Get();
      c->sonidoRecibir = ClipNivel("recibir", Recibir);
      c->sonidoEnviar = ClipNivel("enviar", Enviar);
      if (antesDeDespertar) antesDeDespertar();
    });
  }

  void Abrir() {
    h.LoadScene("Prueba");
    h.Frames(2);
    platform::Audio::SetCapture(true);
  }

  [[nodiscard]] ChatEmojis& C() const { return *lista->chat.Get(); }
  [[nodiscard]] platform::Object* Pantalla() const { return lista->pantallaChat.Get(); }

  // The sum of the levels sounding in the last frame (left channel, last sample).
  [[nodiscard]] static float Nivel() {
    const std::vector<float>& s = platform::Audio::Captured();
    return s.size() >= 2 ? s[s.size() - 2] : 0;
  }
  [[nodiscard]] static bool Suena(float nivel) {
    const int bits = static_cast<int>(std::lround(Nivel() / Recibir));
    return (bits & static_cast<int>(std::lround(nivel / Recibir))) != 0;
  }

  // Runs frames until `segundos` of real time have passed since the call.
  void Durante(double segundos) { h.Advance(segundos); }

  // The texts of the received bubbles on screen, oldest first.
  [[nodiscard]] std::vector<std::string> Recibidos() const {
    std::vector<std::string> r;
    for (const auto& m : C().mensajes)
      if (platform::Object* o = m.Get())
        if (auto* t = o->GetComponentInChildren<platform::Text>(true); t && o->FindChild("Texto"))
          r.push_back(t->text());
    return r;
  }
  [[nodiscard]] int Enviados() const {
    int n = 0;
    for (const auto& m : C().mensajes)
      if (platform::Object* o = m.Get(); o && o->FindChild("Sticker")) ++n;
    return n;
  }
  [[nodiscard]] std::vector<platform::Button*> Stickers() const {
    return C().menu->GetComponentsInChildren<platform::Button>(true);
  }

  std::vector<ContactosChat::Contacto> contactos;
  std::function<void()> antesDeDespertar;
  ContactosChat* lista = nullptr;
};

}  // namespace Fenlora::Chat::Testing
