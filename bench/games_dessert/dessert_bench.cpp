// The dessert maker on the headless frame clock (no GL: the step, tweens and layout, not drawing):
// a frame of the base step while a container pours without end and splash droplets fly as they do
// while mixing (one every 0.07 s, each living half a second).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_setup.h"
#include "games/dessert/juego_helado.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"

namespace {

using Fenlora::Helados::JuegoHelado;
constexpr double Paso = 1.0 / 60.0;

platform::Sprite SpriteDe(std::string nombre, int w, int h) {
  std::vector<platform::Color32> px(static_cast<std::size_t>(w * h), platform::Color32{240, 220, 200, 255});
  platform::Texture tex = platform::Texture::Create(w, h, px, {.name = nombre});
  return platform::Sprite::Create({.texture = tex, .name = std::move(nombre)});
}

JuegoHelado* Preparar() {
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    Fenlora::Bench::PrepareEngine("helados");
    platform::Scenes::Register("Banco", [] {
      platform::Object* o = platform::Object::Create("Helados");
      o->SetActive(false);
      auto* j = o->AddComponent<JuegoHelado>();
      for (const char* n : {"HELADOGAME-tazon", "HELADOGAME-azucar", "HELADOGAME-leche", "HELADOGAME-crema",
                            "HELADOGAME-fondo-heladeria", "MAINSCENE-copo"})
        j->arte.push_back(SpriteDe(n, 64, 64));
      o->SetActive(true);
    });
  }
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
  platform::Scenes::Load("Banco");
  for (int i = 0; i < 30; ++i) platform::Engine::Frame(Paso);
  return platform::Object::FindAnywhere("Helados")->GetComponent<JuegoHelado>();
}

void BM_FrameVertiendoConGotas(benchmark::State& state) {
  JuegoHelado* j = Preparar();
  platform::RectTransform* cam = j->Camara();
  platform::Image* leche = cam->object().Find("HELADOGAME-leche")->GetComponent<platform::Image>();
  // The container takes touches again once its pour is over: then it pours again.
  auto verter = [&] {
    j->Verter(cam, leche, {0, -60}, 115, {591, 1000}, 330, platform::Color::White(), 1.2f, "leche", nullptr, nullptr,
              false);
  };
  verter();
  int cuadro = 0;
  auto paso = [&] {
    if (leche->raycastTarget()) verter();
    if (++cuadro % 4 == 0) j->Gota(cam, {591, 1000}, platform::Color::White());
    platform::Engine::Frame(Paso);
  };
  for (int i = 0; i < 120; ++i) paso();
  for (auto _ : state) paso();
  int gotas = 0;
  for (platform::Object* c : cam->object().children()) gotas += c->name() == "Gota" && c->isAlive();
  state.counters["gotas"] = gotas;
}
BENCHMARK(BM_FrameVertiendoConGotas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
