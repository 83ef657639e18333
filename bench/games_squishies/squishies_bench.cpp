// The squishies on the headless frame clock (no GL): the snowman at 900 under a held, moving
// press (springs, five mesh rebuilds and the paint steps of one frame, no allocation once warm),
// and the collection's first frames with twelve finished toys.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/bench_setup.h"
#include "games/squishies/juego_bola_de_nieve.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/io/preferences.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"

namespace {

using namespace Fenlora::BolasDeNieve;
// Seconds in one frame at 60 Hz, shared by whole engine frames and by the direct spring and paint
// calls.
constexpr float Paso = 1.f / 60;

// Makes a sprite of one flat colour. The texture takes a copy of the name first, because the
// sprite then moves the string away.
platform::Sprite SpriteDe(std::string nombre, int w, int h) {
  std::vector<platform::Color32> px(static_cast<std::size_t>(w * h), platform::Color32{240, 240, 250, 255});
  platform::Texture tex = platform::Texture::Create(w, h, px, {.name = nombre});
  return platform::Sprite::Create({.texture = tex, .name = std::move(nombre)});
}

// Runs once per process: it registers the scenes but starts nothing, so each benchmark must still
// call Engine::Start and load the scene it wants.
void Preparar() {
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  Fenlora::Bench::PrepareEngine("squishies");
  platform::Scenes::Register("Banco", [] {
    platform::Object* o = platform::Object::Create("BolasDeNieve");
    // The object stays off until arte is full, so that activation finds every picture in place.
    o->SetActive(false);
    auto* j = o->AddComponent<JuegoBolaDeNieve>();
    for (const auto& a : ArteDe) j->arte.push_back(SpriteDe("SQUISHYGAME-" + std::string(a.id), 90, 90));
    for (std::string_view f : Fijo) j->arte.push_back(SpriteDe("SQUISHYGAME-" + std::string(f) + "-fijo", 40, 40));
    for (const auto& p : Muneco) j->arte.push_back(SpriteDe("SQUISHYGAME-muneco-" + std::string(p.parte), 40, 40));
    for (const char* c : {"feliz", "risa"}) j->arte.push_back(SpriteDe(std::string("SQUISHYGAME-cara-") + c, 50, 30));
    o->SetActive(true);
  });
  // An empty scene for the snowman benchmark, which builds its own canvas and must not share the
  // frame with the whole game.
  platform::Scenes::Register("Vacia", [] {});
}

// The snowman as the game builds it: five meshes in a 900 box, four of them painted.
struct Muneco900 {
  // Borrowed pointers, in the order they were built: mallas[i] wears pinturas[i], and the
  // unpainted face comes last.
  std::vector<MallaSquishy*> mallas;
  DeformarSquishy* def = nullptr;
  std::vector<std::shared_ptr<PinturaSquishy>> pinturas;
};

Muneco900 ArmarMuneco() {
  platform::Canvas* lienzo = platform::Canvas::Create({});
  platform::Object* o = platform::CreateUiObject("Squishy", &lienzo->object());
  platform::RectTransform& caja = platform::EnsureRectTransform(*o);
  caja.SetSizeDelta({900, 900});
  Muneco900 m;
  m.def = o->AddComponent<DeformarSquishy>();
  const platform::Material molde = MaterialPintura();
  auto malla = [&](const std::string& arte, float x, float y, float w, float h) {
    platform::Object* mo = platform::CreateUiObject(arte, o);
    auto* g = mo->AddComponent<MallaSquishy>();
    g->sprite = SpriteDe(arte, 64, 64);
    g->rectTransform().SetSizeDelta({w, h});
    // Turns a point measured from the box's top left, y down, into an offset from its centre, y
    // up: the face at (450, 372) lands at (0, 78).
    g->rectTransform().SetAnchoredPosition({x - 450, 450 - y});
    m.def->Registrar(g);
    m.mallas.push_back(g);
    return g;
  };
  for (const auto& p : Muneco) {
    MallaSquishy* g = malla(std::string(p.parte), p.x, p.y, p.w, p.h);
    // Each part has a paint of its own, also kept in m.pinturas so the benchmark can add colours
    // to one part at a time.
    auto pintura = std::make_shared<PinturaSquishy>(PinturaSquishy::Leer("#FF4F4F,#FFC83D"));
    g->Pintable(molde, pintura);
    m.pinturas.push_back(pintura);
  }
  malla("cara", 450, 372, 190, 114);
  return m;
}

void BM_MunecoApretado(benchmark::State& state) {
  Preparar();
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
  platform::Scenes::Load("Vacia");
  platform::Engine::Frame(Paso);
  Muneco900 m = ArmarMuneco();
  platform::Engine::Frame(Paso);
  // The press lands on the centre of the circle that the finger follows later, and it is never
  // released.
  m.def->Apretar({40, -60});
  const platform::Color colores[] = {{0.2f, 0.6f, 1, 1}, {1, 0.3f, 0.3f, 1}};
  int cuadro = 0;
  auto uno = [&] {
    // a finger circling, and a colour sweeping in now and then
    const float a = static_cast<float>(cuadro) * 0.07f;
    // At 0.07 radians a frame one turn of the circle takes about 90 frames.
    m.def->Mover({40 + 150 * std::cos(a), -60 + 150 * std::sin(a)});
    // Every 90 frames the next painted part gets a colour: frame 90 gives part 1 the second
    // colour, frame 180 gives part 2 the first.
    if (cuadro % 90 == 0)
      m.pinturas[static_cast<std::size_t>(cuadro / 90) % 4]->Agregar(colores[(cuadro / 90) % 2], false);
    // No engine frame runs here: springs, paint and mesh are stepped by hand in that order, so
    // canvas batching and layout stay out of the time.
    m.def->Paso(Paso);
    for (MallaSquishy* g : m.mallas) {
      g->Pintar(Paso);
      g->RebuildMesh();
    }
    ++cuadro;
  };
  // 400 frames take in the colour sweeps at 0, 90, 180, 270 and 360, so all four painted parts
  // have had one before allocations are counted.
  for (int i = 0; i < 400; ++i) uno();  // warm
  const long long antes = gAllocations.load();
  for (auto _ : state) uno();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - antes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MunecoApretado)->Unit(benchmark::kMicrosecond);

void BM_ColeccionPrimerosCuadros(benchmark::State& state) {
  Preparar();
  Guardado g;
  for (std::string_view id : Squishies) {
    Hecho h;
    h.id = std::string(id);
    // One colour string per part of the toy, so the saved entry matches what PartesDe reports for
    // that id.
    for (std::size_t k = 0; k < JuegoBolaDeNieve::PartesDe(id).size(); ++k) h.partes.emplace_back("#FF4F4F,#38C6F4");
    g.hechos.push_back(h);
  }
  const std::string texto = EscribirGuardado(g);
  // The number of frames run untimed before the measured one: with 10, frames 0 to 9 are skipped
  // and the eleventh is timed.
  const int cuadro = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Each iteration needs a fresh game, so restart, save, load and the skipped frames all happen
    // with the clock stopped. The save is written before the scene loads, so that the game finds
    // it when it starts.
    state.PauseTiming();
    platform::Engine::Start();
    platform::Device::SetScreenSize(1242, 2688);
    platform::Preferences::SetString(Clave, texto);
    platform::Scenes::Load("Banco");
    for (int i = 0; i < cuadro; ++i) platform::Engine::Frame(Paso);
    state.ResumeTiming();
    platform::Engine::Frame(Paso);
  }
}
// Frame 0 builds the collection (the game's start step), the next ones pop the cards in.
BENCHMARK(BM_ColeccionPrimerosCuadros)->Arg(0)->Arg(1)->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
