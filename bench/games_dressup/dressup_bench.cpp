// The dress-up game on the headless frame clock (no GL): opening the gallery with nine dressed
// dolls and its first frame, and a frame of a dressing step with the doll's idle motion while
// the garment list scrolls.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_setup.h"
#include "games/dressup/juego_vestir.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/io/preferences.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"

namespace {

using namespace Fenlora::Vestir;
constexpr float Paso = 1.f / 60;

platform::Sprite SpriteDe(std::string nombre, int w, int h) {
  std::vector<platform::Color32> px(static_cast<std::size_t>(w * h), platform::Color32{240, 200, 220, 255});
  platform::Texture tex = platform::Texture::Create(w, h, px, {.name = nombre});
  return platform::Sprite::Create({.texture = tex, .name = std::move(nombre)});
}

class VestirBanco : public JuegoVestir {
 public:
  using JuegoVestir::Ir;
  using JuegoVestir::scroll;
  inline static platform::Ref<VestirBanco> actual;
};

void Preparar() {
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  Fenlora::Bench::PrepareEngine("dressup");
  platform::Scenes::Register("Banco", [] {
    platform::Object* o = platform::Object::Create("Vestir");
    o->SetActive(false);
    auto* j = o->AddComponent<VestirBanco>();
    j->arte.push_back(SpriteDe("VESTIRGAME-princesa-cuerpo", 77, 148));
    for (std::string_view c : Categorias)
      for (int n = 1; n <= 5; ++n)
        j->arte.push_back(SpriteDe("VESTIRGAME-" + std::string(c) + "-" + std::to_string(n), 50, 60));
    j->arte.push_back(SpriteDe("MAINSCENE-copo", 40, 44));
    j->arte.push_back(SpriteDe("UNICORNGAME-corazon-lleno", 40, 40));
    VestirBanco::actual = j;
    o->SetActive(true);
  });
}

VestirBanco* Abrir() {
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
  platform::Scenes::Load("Banco");
  for (int i = 0; i < 3; ++i) platform::Engine::Frame(Paso);
  return VestirBanco::actual.Get();
}

// Nine dolls, each with a garment of all but one category (no dress over a blouse and skirt).
std::string NueveVestidas() {
  std::string texto;
  for (int i = 0; i < 9; ++i) {
    if (i) texto += "|";
    const int n = i % 5 + 1;
    texto += "blusas:" + std::to_string(n) + ",faldas:" + std::to_string(n) + ",gorros:" + std::to_string(n) +
             ",aretes:" + std::to_string(n) + ",collares:" + std::to_string(n) + ",bolsos:" + std::to_string(n) +
             ",alas:" + std::to_string(n) + ",zapatos:" + std::to_string(n);
  }
  return texto;
}

void BM_GaleriaConNueve(benchmark::State& state) {
  Preparar();
  platform::Preferences::SetString(JuegoVestir::Clave, NueveVestidas());
  VestirBanco* j = Abrir();
  for (auto _ : state) {
    j->Ir("galeria");
    platform::Engine::Frame(Paso);
  }
}
BENCHMARK(BM_GaleriaConNueve)->Unit(benchmark::kMicrosecond);

void BM_PasoDesplazando(benchmark::State& state) {
  Preparar();
  platform::Preferences::DeleteKey(JuegoVestir::Clave);
  VestirBanco* j = Abrir();
  for (int i = 0; i < 120; ++i) platform::Engine::Frame(Paso);  // the panel and the list are in
  int cuadro = 0;
  for (auto _ : state) {
    // a fling one way, then the other, the content running on inertia and elastic edges
    if (cuadro % 60 == 0)
      if (platform::ScrollRect* s = j->scroll.Get()) s->SetVelocity({(cuadro / 60) % 2 ? 1400.f : -1400.f, 0});
    platform::Engine::Frame(Paso);
    ++cuadro;
  }
}
BENCHMARK(BM_PasoDesplazando)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
