// The chat on the headless frame clock (no GL: tweens, layout and meshes, not drawing), with the
// contact list behind the conversation: adding a message with twelve bubbles on screen, and a
// frame while thirteen bubbles rise. The counters are the text layouts each one ran.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "bench/bench_setup.h"
#include "chat/escena_chat.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"

namespace {

using Fenlora::Chat::ChatEmojis;
using Fenlora::Chat::ContactosChat;
constexpr double Paso = 1.0 / 60.0;

platform::Sprite SpriteDe(std::string nombre) {
  std::vector<platform::Color32> px(64, platform::Color32{220, 230, 255, 255});
  platform::Texture tex = platform::Texture::Create(8, 8, px, {.name = nombre});
  return platform::Sprite::Create({.texture = tex, .name = std::move(nombre)});
}

ContactosChat* gLista = nullptr;

ChatEmojis& Preparar() {
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    Fenlora::Bench::PrepareEngine("chat");
    platform::Scenes::Register("Banco", [] {
      std::vector<ContactosChat::Contacto> contactos;
      const platform::Sprite icono = SpriteDe("icono");
      for (int i = 0; i < 8; ++i) {
        ContactosChat::Contacto c;
        c.nombreEspanol = c.nombreIngles = "Contacto " + std::to_string(i);
        c.primero = i < 2;
        c.imagen = SpriteDe("foto");
        Fenlora::Chat::HistoriaChat h;
        for (int m = 0; m < 4; ++m)
          h.mensajes.push_back({"Hola, ¿jugamos en el parque hoy? " + std::to_string(m),
                                "Hi, shall we play in the park today? " + std::to_string(m), "", icono});
        c.historias = {h, h};
        contactos.push_back(std::move(c));
      }
      gLista = Fenlora::Chat::Construir(std::move(contactos));
    });
  }
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
  platform::Scenes::Load("Banco");
  for (int i = 0; i < 3; ++i) platform::Engine::Frame(Paso);
  gLista->AbrirChat(2);
  ChatEmojis& c = *gLista->chat.Get();
  c.esperaSiguienteMensaje = 1e9f;  // stickers alone, unless a benchmark wants replies
  return c;
}

// Layout counts of the bubbles' texts, by text.
std::map<const platform::Text*, std::uint64_t> Capas(const ChatEmojis& c) {
  std::map<const platform::Text*, std::uint64_t> n;
  for (const auto& m : c.mensajes)
    if (platform::Object* o = m.Get())
      for (auto* t : o->GetComponentsInChildren<platform::Text>(true)) n[t] = t->layoutCount();
  return n;
}

// Layouts run since `antes` by the texts on screen now (a new text counts all of its own).
std::uint64_t CapasDesde(const ChatEmojis& c, const std::map<const platform::Text*, std::uint64_t>& antes) {
  std::uint64_t n = 0;
  for (auto [t, k] : Capas(c)) {
    auto it = antes.find(t);
    n += k - (it == antes.end() ? 0 : it->second);
  }
  return n;
}

void Asentar() {
  for (int f = 0; f < 20; ++f) platform::Engine::Frame(Paso);
}

// A received message joins twelve bubbles on screen (each rises, the oldest leaves): the frame
// whose routine step adds it and whose layout step lays it out.
void BM_AgregarConDoceGlobos(benchmark::State& state) {
  ChatEmojis& c = Preparar();
  c.esperaSiguienteMensaje = 0;  // the reply comes at the next frame
  const platform::Sprite sticker = SpriteDe("sticker");
  for (int i = 0; i < 6; ++i) {
    c.Responder(sticker, nullptr);
    Asentar();
  }
  std::uint64_t capas = 0, veces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c.Responder(sticker, nullptr);
    const auto antes = Capas(c);
    state.ResumeTiming();
    platform::Engine::Frame(Paso);
    state.PauseTiming();
    capas += CapasDesde(c, antes);
    ++veces;
    Asentar();
    state.ResumeTiming();
  }
  state.counters["globos"] = static_cast<double>(c.mensajes.size());
  state.counters["capas/agregado"] = static_cast<double>(capas) / static_cast<double>(veces ? veces : 1);
}
BENCHMARK(BM_AgregarConDoceGlobos)->Unit(benchmark::kMicrosecond);

// A frame in the middle of a rise: twelve bubbles move up and the thirteenth leaves (a new
// sticker every twelve frames, inside the 0.25 s move, keeps the rise going).
void BM_CuadroConTreceSubiendo(benchmark::State& state) {
  ChatEmojis& c = Preparar();
  const platform::Sprite sticker = SpriteDe("sticker");
  for (int i = 0; i < 13; ++i) {
    c.Responder(sticker, nullptr);
    Asentar();
  }
  std::uint64_t capas = 0, cuadros = 0;
  int enCuadro = 0;
  for (auto _ : state) {
    if (enCuadro == 0) {
      state.PauseTiming();
      c.Responder(sticker, nullptr);
      platform::Engine::Frame(Paso);  // the new bubble's own first frame
      state.ResumeTiming();
    }
    state.PauseTiming();
    const auto antes = Capas(c);
    state.ResumeTiming();
    platform::Engine::Frame(Paso);
    state.PauseTiming();
    capas += CapasDesde(c, antes);
    ++cuadros;
    state.ResumeTiming();
    enCuadro = (enCuadro + 1) % 12;
  }
  state.counters["globos"] = static_cast<double>(c.mensajes.size());
  state.counters["capas/cuadro"] = static_cast<double>(capas) / static_cast<double>(cuadros ? cuadros : 1);
}
BENCHMARK(BM_CuadroConTreceSubiendo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
