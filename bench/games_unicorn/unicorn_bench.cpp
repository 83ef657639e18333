// Unicorn care on the headless frame clock: the idle figure chewing (one frame of its life, no
// allocation once warm), a bath frame at its busiest (61 foam blobs, bubbles rising, the sponge
// rubbing) without drawing and drawn at 1080 x 1920, and the half graphic's mesh beside the
// engine's simple image mesh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/bench_setup.h"
#include "games/unicorn/juego_unicornio.h"
#include "platform/backend/backend.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"

namespace {

using namespace Fenlora::Unicornio;
using platform::Vec2;
constexpr float Paso = 1.f / 60;

// The texture keeps its full w x h; only the sprite's rect shrinks by the trim on each side. With
// the default trim the rect covers the whole texture.
platform::Sprite SpriteDe(std::string nombre, int w, int h, platform::Edges trim = {}) {
  std::vector<platform::Color32> px(static_cast<std::size_t>(w * h), platform::Color32{240, 230, 250, 255});
  platform::Texture tex = platform::Texture::Create(w, h, px, {.name = nombre});
  const float cw = static_cast<float>(w) - trim.left - trim.right, ch = static_cast<float>(h) - trim.bottom - trim.top;
  return platform::Sprite::Create({.texture = tex, .rect = {0, 0, cw, ch}, .trim = trim, .name = std::move(nombre)});
}

// The game's pictures as solid blocks (names as the game looks them up).
std::vector<platform::Sprite> Arte() {
  std::vector<platform::Sprite> a;
  // Adds the common prefix, so the lists below hold only the part of the name that varies.
  auto mas = [&](const std::string& n, int w, int h) { a.push_back(SpriteDe("UNICORNGAME-" + n, w, h)); };
  for (const char* n : {"cola", "pata-trasera", "cuerpo", "pata-delantera", "oreja", "cabeza", "cuerno"})
    mas(n, 120, 120);
  for (const char* n : {"ojos-abiertos", "ojos-cerrados", "ojos-felices"}) mas(n, 294, 110);
  for (const char* n : {"boca-sonrisa", "boca-abierta", "boca-o", "boca-masticando"}) mas(n, 90, 60);
  for (const char* n : {"bandeja", "tina-atras", "tina-frente", "tapete", "fondo-bano"}) mas(n, 200, 100);
  // The numbered families count from 1, not 0: lodo-1 to lodo-4 here, and likewise for the three
  // below.
  for (int i = 1; i <= 4; ++i) mas("lodo-" + std::to_string(i), 150, 130);
  for (int i = 1; i <= 3; ++i) mas("espuma-" + std::to_string(i), 220, 158);
  for (int i = 1; i <= 3; ++i) mas("burbuja-" + std::to_string(i), 64, 64);
  for (int i = 1; i <= 2; ++i) mas("gota-" + std::to_string(i), 60, 72);
  for (const char* n : {"jabon", "esponja"}) mas(n, 200, 230);
  return a;
}

// Registers the scene once per process. Starting the engine, choosing the screen size and loading
// are left to each benchmark, since they differ in size and in whether a backend exists.
void Preparar() {
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  Fenlora::Bench::PrepareEngine("unicorn");
  platform::Scenes::Register("Banco", [] {
    platform::Object* o = platform::Object::Create("Unicornio");
    // Kept off until the art is assigned, so the component does not wake with an empty list.
    o->SetActive(false);
    auto* j = o->AddComponent<JuegoUnicornio>();
    j->arte = Arte();
    o->SetActive(true);
  });
}

// Gives null when the scene is not loaded. The callers use the result unchecked, so they must load
// Banco and run some frames first.
JuegoUnicornio* Juego() {
  platform::Object* o = platform::Object::FindAnywhere("Unicornio");
  return o ? o->GetComponent<JuegoUnicornio>() : nullptr;
}

void Cuadros(int n) {
  for (int i = 0; i < n; ++i) platform::Engine::Frame(Paso);
}

void BM_FiguraMasticando(benchmark::State& state) {
  Preparar();
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
  platform::Scenes::Load("Banco");
  // Two frames let the game build its figure before the pointer to it is taken.
  Cuadros(2);
  JuegoUnicornio* g = Juego();
  UnicornioPiezas* u = g->figura.Get();
  u->Masticar(1e9f);                             // chewing for good
  // 600 steps are ten seconds of the figure's life.
  for (int i = 0; i < 600; ++i) u->Vivir(Paso);  // warm, blinks included
  const long long antes = gAllocations.load();
  // Only the figure's own step is timed; the engine's frame, with layout and meshes, is left out.
  for (auto _ : state) u->Vivir(Paso);
  state.counters["allocs/frame"] =
      static_cast<double>(gAllocations.load() - antes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FiguraMasticando)->Unit(benchmark::kNanosecond);

// The bath with the sponge rubbing over 61 blobs: the unicorn is dragged in, the soap finishes,
// the sponge rubs on; its progress is held below done so the frame stays the busiest one.
struct Bano {
  // Borrowed from the loaded scene, so it must not be used after another load.
  JuegoUnicornio* g = nullptr;
  bool ida = true;
  Vec2 punta{400, 500};
};

// Puts the tool's tip at punta, in the game's coordinates, by working back to where the finger
// must be: take off the tip's offset from the tool, then add the lift between tool and finger.
// Each call sends one pointer event and runs one frame, so the game sees every move.
void Dedo(JuegoUnicornio& g, Vec2 punta, bool apretar = false) {
  // Looked up on every call because the tool in use changes from the soap to the sponge during the
  // bath.
  const Herramienta& h = *g.bano->herramienta;
  const Vec2 p = g.Pantalla(punta - h.punta + Vec2{0, JuegoUnicornio::AlzaHerramienta});
  if (apretar)
    platform::UiTesting::Press(p);
  else
    platform::UiTesting::Move(p);
  platform::Engine::Frame(Paso);
}

// Rubs from the tool's home into the belly and back and forth until seguir says stop.
template <typename F>
void Frotar(JuegoUnicornio& g, F seguir) {
  // The lift and tip offset cancel those that Dedo applies, so the finger goes down exactly on
  // casa, where the tool rests.
  Dedo(g, g.bano->herramienta->casa - Vec2{0, JuegoUnicornio::AlzaHerramienta} + g.bano->herramienta->punta, true);
  Vec2 p = g.bano->herramienta->casa;
  // Each step covers 1/(60 - i) of what is left, which makes 60 equal steps: the first goes 1/60
  // of the way and the last, with divisor 1, lands on (400, 500).
  for (int i = 0; i < 60; ++i) Dedo(g, p = p + (Vec2{400, 500} - p) * (1.f / static_cast<float>(60 - i)));
  float x = 400, paso = 20;
  // The state is checked before each frame, and the finger is still down on return: the caller
  // either releases it or goes on rubbing.
  while (seguir()) {
    x += paso;
    // The turn comes one step past the limit: x climbs to 800, flips, and falls to 380 before
    // flipping again. The next step is back inside, so it does not flip twice.
    if (x > 780 || x < 400) paso = -paso;
    Dedo(g, {x, 500});
  }
}

Bano Preparado() {
  Bano b;
  // A fixed seed starts both bath benchmarks from the same random sequence.
  platform::Random::Global().Seed(7);
  platform::Scenes::Load("Banco");
  Cuadros(60);
  b.g = Juego();
  (void)platform::UiTesting::TapObject("UI/ZonaSegura/Vista/Area/Juego/Tarjeta-banar");
  Cuadros(20);
  JuegoUnicornio& g = *b.g;
  // Drags the unicorn into the tub in ten moves of about (-24, -74), one per frame, so it is a
  // drag and not a jump.
  platform::UiTesting::Press(g.Pantalla({830, 1440}));
  Cuadros(1);
  for (int i = 1; i <= 10; ++i) {
    platform::UiTesting::Move(g.Pantalla(Vec2{830, 1440} + (Vec2{591, 700} - Vec2{830, 1440}) * (i / 10.f)));
    Cuadros(1);
  }
  platform::UiTesting::Release(g.Pantalla({591, 700}));
  // Time for the drop to play out before the soap is picked up.
  Cuadros(100);
  // The soap rubs for as long as the bath stays in step 1.
  Frotar(g, [&] { return g.bano->paso == 1; });
  // The soap must be let go before the sponge can be pressed at its own resting place.
  platform::UiTesting::Release(g.Pantalla({591, 700}));
  Cuadros(60);
  // Stops at 61 blobs with the sponge still held, which is why UnBano only sends moves and no new
  // press.
  Frotar(g, [&] { return g.bano->espuma.size() < 61; });
  return b;
}

void UnBano(benchmark::State& state) {
  Bano b = Preparado();
  JuegoUnicornio& g = *b.g;
  float x = 400, paso = 20;
  auto uno = [&] {
    // Reset before every frame, so the rubbing of one frame never adds up with that of the next
    // and the bath cannot finish while it is timed.
    g.bano->hecho = 0.5f;
    x += paso;
    if (x > 780 || x < 400) paso = -paso;
    Dedo(g, {x, 500});
  };
  // Two seconds of rubbing absorb the finger's first jump back to the start of the sweep and let
  // the bubbles build up before timing.
  for (int i = 0; i < 120; ++i) uno();
  for (auto _ : state) uno();
  // Read after the last frame: they show how much was really on screen, so a drop here means the
  // timing no longer covers the busy case.
  state.counters["foam"] = static_cast<double>(g.bano->espuma.size());
  state.counters["effects"] = static_cast<double>(g.bano->capaEfectos->children().size());
}

void BM_BanoMasOcupado(benchmark::State& state) {
  Preparar();
  platform::Engine::Start();
  platform::Device::SetScreenSize(1080, 1920);
  UnBano(state);
}
BENCHMARK(BM_BanoMasOcupado)->Unit(benchmark::kMicrosecond);

void BM_BanoMasOcupadoDibujado(benchmark::State& state) {
  Preparar();
  // Static, because the library may call this function several times while it settles on an
  // iteration count, and one backend serves them all. It is created here rather than in Preparar
  // so that the undrawn bath, registered earlier, runs without it.
  static std::unique_ptr<platform::Backend> backend =
      platform::CreateBackend({.headless = true, .width = 1080, .height = 1920});
  platform::Engine::Start();
  platform::Device::SetScreenSize(1080, 1920);
  UnBano(state);
}
BENCHMARK(BM_BanoMasOcupadoDibujado)->Unit(benchmark::kMicrosecond);

// The eyes' half mesh beside the engine's simple image mesh, both over a trimmed sprite.
template <bool Mitad>
void BM_Malla(benchmark::State& state) {
  Preparar();
  platform::Engine::Start();
  platform::Canvas* lienzo = platform::Canvas::Create({});
  const platform::Sprite s = SpriteDe("ojos", 294, 110, {12, 8, 14, 6});
  platform::Graphic* g = nullptr;
  // Both branches leave a Graphic in g, so size, warm-up and timed loop are the same and only the
  // mesh builder differs.
  if constexpr (Mitad) {
    ImagenMitad* m = ImagenMitad::Crear("Mitad", &lienzo->rectTransform(), true);
    m->sprite = s;
    g = m;
  } else {
    platform::Object* o = platform::CreateUiObject("Imagen", &lienzo->object());
    auto* img = o->AddComponent<platform::Image>();
    img->SetSprite(s);
    g = img;
  }
  g->rectTransform().SetSizeDelta({301, 225});
  // A first build outside the timing, so the buffers it needs are not counted as allocations of
  // the loop.
  g->RebuildMesh();
  const long long antes = gAllocations.load();
  for (auto _ : state) {
    g->RebuildMesh();
    // Reading the vertex count through DoNotOptimize keeps the result of the build in use.
    benchmark::DoNotOptimize(g->mesh().vertexCount());
  }
  state.counters["allocs/build"] =
      static_cast<double>(gAllocations.load() - antes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Malla<true>)->Name("BM_MallaMitad")->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Malla<false>)->Name("BM_MallaImagenSimple")->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
