// The salon's photo: the capture from read-back to both files written, on the main thread as the
// salon does it, and the photo's PNG encode beside stb_image_write and OpenCV's imencode on the
// same photo-like picture (a soft gradient with a hand, nails and sparkles); and the camera's pass
// into the photo texture in a frame, on this machine's renderer (Mesa's software one here), with
// the allocations of a warm frame counted.
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include "bench/alloc_count.h"
#include "bench/bench_setup.h"
#include "nail_salon/album_fotos.h"
#include "nail_salon/foto_unas.h"
#include "nail_salon/mano_unas.h"
#include "nail_salon/unas_juego.h"
#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/data_folder.h"
#include "platform/io/png.h"
#include "platform/render/render.h"
#include "platform/resources/resources.h"
#include "platform/ui/mask.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "stb_image_write.h"

namespace {

using platform::Color32;
constexpr int W = Fenlora::Unas::AlbumFotos::AnchoFoto, H = Fenlora::Unas::AlbumFotos::AltoFoto;

// A picture like the salon's photo, bottom row first: a vertical three-colour gradient, a hand
// with soft edges, five coloured nails and a few sparkles.
std::vector<Color32> FotoParecida() {
  std::vector<Color32> px(static_cast<std::size_t>(W * H));
  auto mezcla = [](float a, float b, float t) { return a + (b - a) * t; };
  for (int y = 0; y < H; ++y) {
    const float t = static_cast<float>(y) / (H - 1);
    const float r = t < 0.55f ? mezcla(255, 250, t / 0.55f) : mezcla(250, 170, (t - 0.55f) / 0.45f);
    const float g = t < 0.55f ? mezcla(170, 200, t / 0.55f) : mezcla(200, 140, (t - 0.55f) / 0.45f);
    const float b = t < 0.55f ? mezcla(200, 240, t / 0.55f) : mezcla(240, 250, (t - 0.55f) / 0.45f);
    for (int x = 0; x < W; ++x) {
      Color32 c{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b), 255};
      // The palm: an ellipse with a soft rim.
      const float dx = (x - 540.0f) / 330.0f, dy = (y - 640.0f) / 420.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < 1.02f) {
        const float k = std::clamp((1.02f - d) / 0.02f, 0.0f, 1.0f);
        c.r = static_cast<unsigned char>(mezcla(c.r, 250, k));
        c.g = static_cast<unsigned char>(mezcla(c.g, 214, k));
        c.b = static_cast<unsigned char>(mezcla(c.b, 190, k));
      }
      // Five nails along an arc, each with its own polish.
      static constexpr Color32 Barnices[5] = {
          {230, 40, 110, 255}, {120, 70, 220, 255}, {40, 180, 200, 255}, {250, 170, 40, 255}, {240, 90, 60, 255}};
      for (int n = 0; n < 5; ++n) {
        const float cx = 300.0f + n * 120.0f, cy = 1000.0f + 60.0f * std::sin(n * 0.8f);
        const float ex = (x - cx) / 42.0f, ey = (y - cy) / 64.0f;
        if (ex * ex + ey * ey < 1) c = Barnices[n];
      }
      // Sparkles.
      if ((x * 7 + y * 13) % 997 == 0) c = {255, 255, 255, 255};
      px[static_cast<std::size_t>(y) * W + x] = c;
    }
  }
  return px;
}

struct Escena {
  std::unique_ptr<platform::Backend> backend;
  platform::RenderTarget textura;
  platform::PngImage derecha;  // the same picture upright, for the encoders alone
};

Escena& La() {
  static Escena s = [] {
    Escena e;
    Fenlora::Bench::PrepareEngine("unas");
    e.backend = platform::CreateBackend({.headless = true, .width = 540, .height = 1170});
    const std::vector<Color32> px = FotoParecida();
    if (e.backend) {
      e.textura = platform::RenderTarget::Create(W, H, {.name = "foto-unas"});
      platform::Renderer::CopyTexture(platform::Texture::Create(W, H, px), e.textura);
    }
    e.derecha = {W, H, std::vector<std::uint8_t>(static_cast<std::size_t>(W * H * 4))};
    for (int y = 0; y < H; ++y)
      std::memcpy(e.derecha.rgba.data() + static_cast<std::size_t>(H - 1 - y) * W * 4, px.data() + y * W,
                  static_cast<std::size_t>(W) * 4);
    return e;
  }();
  return s;
}

void BM_FotoLeerPixeles(benchmark::State& state) {
  if (!La().textura) return state.SkipWithError("no headless GL context");
  for (auto _ : state) benchmark::DoNotOptimize(La().textura.ReadPixels());
}

// What the salon does after the flash: read-back, photo PNG, thumbnail copy and PNG, both files.
void BM_FotoCapturaHastaLosArchivos(benchmark::State& state) {
  if (!La().textura) return state.SkipWithError("no headless GL context");
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto foto = Fenlora::Unas::CodificarFoto(La().textura);
    if (!foto) return state.SkipWithError("capture failed");
    bytes = foto->grande.size();
    benchmark::DoNotOptimize(Fenlora::Unas::AlbumFotos::Guardar(foto->grande, foto->mini));
  }
  state.counters["png_kB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_PngMotor(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto png = platform::EncodePng(La().derecha);
    bytes = png ? png->size() : 0;
    benchmark::DoNotOptimize(png);
  }
  state.counters["png_kB"] = static_cast<double>(bytes) / 1024.0;
}

void Acumular(void* contexto, void* datos, int tam) {
  auto* v = static_cast<std::vector<std::uint8_t>*>(contexto);
  v->insert(v->end(), static_cast<std::uint8_t*>(datos), static_cast<std::uint8_t*>(datos) + tam);
}

void BM_PngStb(benchmark::State& state) {
  stbi_write_png_compression_level = static_cast<int>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(Acumular, &out, W, H, 4, La().derecha.rgba.data(), W * 4);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["png_kB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_PngOpenCV(benchmark::State& state) {
  // OpenCV keeps BGRA; the channel swap is part of handing it the picture.
  cv::Mat rgba(H, W, CV_8UC4, La().derecha.rgba.data());
  const std::vector<int> params = {cv::IMWRITE_PNG_COMPRESSION, static_cast<int>(state.range(0))};
  std::size_t bytes = 0;
  for (auto _ : state) {
    cv::Mat bgra;
    cv::cvtColor(rgba, bgra, cv::COLOR_RGBA2BGRA);
    std::vector<std::uint8_t> out;
    cv::imencode(".png", bgra, out, params);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["png_kB"] = static_cast<double>(bytes) / 1024.0;
}

// The photo screen as the salon builds it, with five masked nails of painted layers on the hand,
// in a scene of its own; the screen kept small so the frame is mostly the camera's pass.
Fenlora::Unas::FotoUnas* gFoto = nullptr;

void PrepararFoto() {
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  // The test boot draws no frames: the screen's frame opens and closes around the render step here.
  platform::Engine::AddPhaseHook(
      platform::FramePhase::Render, [] { platform::Renderer::BeginFrame(platform::Color::Black()); }, -1000);
  platform::Engine::AddPhaseHook(
      platform::FramePhase::Render, [] { platform::Renderer::EndFrame(); }, 900);
  platform::Scenes::Register("FotoBanco", [] {
    platform::Canvas* ui = platform::Canvas::Create({.name = "UI"});
    Fenlora::Unas::ArteFoto arte;
    arte.mano = platform::Resources::LoadSprite("unas/mano");
    for (const char* n : {"unas/piezas/destello-1", "unas/piezas/destello-2", "unas/piezas/destello-3"})
      arte.destellos.push_back(platform::Resources::LoadSprite(n));
    arte.botonAlbum = platform::Resources::LoadSprite("unas/album/boton-album");
    const float lugares[5][4] = {{-241, 48, 0.381f, 32},
                                 {-122, 338, 0.337f, 8},
                                 {-9, 402, 0.352f, 1},
                                 {99, 356, 0.337f, -3},
                                 {209, 240, 0.286f, -13}};
    for (const auto& l : lugares) arte.lugares.push_back({{l[0], l[1]}, l[2], l[3]});
    gFoto = Fenlora::Unas::ConstruirFoto(&ui->object(), arte);
    // A nail view's like: the nail mask and a painted 256 x 393 layer inside it.
    const platform::Sprite mascara = platform::Resources::LoadSprite("unas/piezas/una-mascara");
    std::vector<Color32> capa(256 * 393, Color32{230, 60, 140, 255});
    const platform::Texture pintura = platform::Texture::Create(256, 393, capa);
    for (auto& lugar : gFoto->lugaresUnas) {
      auto* m = lugar->AddComponent<platform::Image>();
      m->SetSprite(mascara);
      lugar->AddComponent<platform::Mask>();
      platform::Object* p = platform::CreateUiObject("Pintura", lugar.Get());
      auto& rt = platform::EnsureRectTransform(*p);
      rt.SetAnchors({0, 0}, {1, 1});
      rt.SetOffsetMin({0, 0});
      rt.SetOffsetMax({0, 0});
      p->AddComponent<platform::RawImage>()->SetTexture(pintura);
    }
  });
}

void CuadrosFoto(benchmark::State& state, bool camara) {
  if (!La().textura) return state.SkipWithError("no headless GL context");
  PrepararFoto();
  platform::Engine::Start();
  (void)platform::Resources::Mount(FENLORA_PACK);
  platform::Device::SetScreenSize(120, 260);
  platform::Scenes::Load("FotoBanco");
  for (int i = 0; i < 3; ++i) platform::Engine::Frame(1.0 / 60);
  gFoto->Abrir(false);
  gFoto->camara->SetEnabled(camara);
  for (int i = 0; i < 5; ++i) platform::Engine::Frame(1.0 / 60);
  // Reading the photo back waits until the camera's pass is drawn (the software renderer draws
  // when pixels are asked for); both cases pay the same read-back, so their difference is the pass.
  auto esperar = [] { return gFoto->textura.ReadPixels(); };
  // FENLORA_BENCH_FOTO=file.png writes what the camera drew, to look at.
  if (const char* ver = std::getenv("FENLORA_BENCH_FOTO"); ver && camara) (void)esperar().SavePng(ver);
  long long asignaciones = 0;
  for (auto _ : state) {
    const long long antes = gAllocations.load();
    platform::Engine::Frame(1.0 / 60);
    asignaciones += gAllocations.load() - antes;
    benchmark::DoNotOptimize(esperar());
  }
  state.counters["allocs_per_frame"] = static_cast<double>(asignaciones) / static_cast<double>(state.iterations());
}

void BM_FotoCuadroConCamara(benchmark::State& state) { CuadrosFoto(state, true); }
void BM_FotoCuadroSinCamara(benchmark::State& state) { CuadrosFoto(state, false); }

// The salon's hand screen (the real scene) while soaping, all thirty foam spots busy: one frame with
// a soap stroke over the palm, with its allocations. The stroke is handed to the hand screen's drag
// directly, or (dedo) made by a finger held on the screen, so the frame also dispatches its
// pointer events through the event system and the soap's drag handler.
void Jabonando(benchmark::State& state, bool dedo) {
  if (!La().textura) return state.SkipWithError("no headless GL context");
  PrepararFoto();  // the frame hooks
  platform::Engine::Start();
  (void)platform::Resources::Mount(FENLORA_PACK);
  platform::Device::SetScreenSize(414, 896);
  platform::Scenes::Load("Unas");
  for (int i = 0; i < 3; ++i) platform::Engine::Frame(1.0 / 60);
  platform::Object* raiz = platform::Object::FindAnywhere("Unas");
  auto* juego = raiz ? raiz->GetComponent<Fenlora::Unas::UnasJuego>() : nullptr;
  if (!juego || !juego->mano) return state.SkipWithError("no salon scene");
  juego->NuevaMano();
  Fenlora::Unas::ManoUnas* m = juego->mano.Get();
  if (m->herramientas.empty()) return state.SkipWithError("no care tools");
  for (int i = 0; i < 3; ++i) platform::Engine::Frame(1.0 / 60);
  // Where a finger is when the tool's tip is at p: the drag holds the tool 120 above the finger.
  auto pantalla = [&](platform::Vec2 p) {
    const platform::Vec3 w = m->AlMundo(p - platform::Vec2{0, 120});
    return platform::Vec2{w.x, w.y};
  };
  auto dedoEn = [&](platform::Vec2 p) {
    platform::PointerEventData e;
    e.position = pantalla(p);
    return e;
  };
  Fenlora::Unas::HerramientaUna& jabon = *m->herramientas[0].Get();
  for (const auto& s : m->manchas) {
    m->EmpezarArrastre(jabon, dedoEn(m->PosSucio(s)));
    m->SoltarArrastre(dedoEn(m->PosSucio(s)));
  }
  const platform::Vec2 palma = m->PosicionMano() + platform::Vec2{20, -140} * m->Escala();
  if (dedo) {
    platform::UiTesting::Press(platform::UiTesting::ScreenCenter(jabon.object()));
    platform::Engine::Frame(1.0 / 60);
    platform::UiTesting::Move(pantalla(palma));
    platform::Engine::Frame(1.0 / 60);
  } else {
    m->EmpezarArrastre(jabon, dedoEn(palma));
  }
  int k = 0;
  auto mover = [&] {
    const platform::Vec2 p = palma + platform::Vec2{(k++ % 2) ? 30.0f : -30.0f, 0};
    if (dedo)
      platform::UiTesting::Move(pantalla(p));
    else
      m->Arrastrar(dedoEn(p));
  };
  // Past the first idle hint (a long stroke is no new press), so the guide hand's first showing
  // (its skeleton made, its art decoded) is warm-up; later showings are part of the measured frames.
  const int calentar = static_cast<int>((juego->segundosParaLaPista + 1) * 60);
  for (int i = 0; i < calentar; ++i) {
    mover();
    platform::Engine::Frame(1.0 / 60);
  }
  long long asignaciones = 0;
  for (auto _ : state) {
    const long long antes = gAllocations.load();
    mover();
    platform::Engine::Frame(1.0 / 60);
    asignaciones += gAllocations.load() - antes;
  }
  int activas = 0;
  for (const auto& s : m->espuma) activas += s.activo ? 1 : 0;
  state.counters["allocs_per_frame"] = static_cast<double>(asignaciones) / static_cast<double>(state.iterations());
  state.counters["foam_active"] = activas;
  if (dedo) {
    platform::UiTesting::Release(pantalla(palma));
    platform::Engine::Frame(1.0 / 60);
  }
}

void BM_ManoCuadroJabonando(benchmark::State& state) { Jabonando(state, false); }
void BM_ManoCuadroJabonandoConDedo(benchmark::State& state) { Jabonando(state, true); }

BENCHMARK(BM_ManoCuadroJabonando)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManoCuadroJabonandoConDedo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FotoCuadroConCamara)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FotoCuadroSinCamara)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FotoLeerPixeles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FotoCapturaHastaLosArchivos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngMotor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngStb)->Arg(8)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngOpenCV)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
