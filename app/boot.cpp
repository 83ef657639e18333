#include "app/boot.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/io/io.h"
#include "platform/render/draw_list.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ads/simulated_ads.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/anuncios.h"
#include "colouring/escena_colorear.h"
#include "shell/core/servicios_carga.h"
#include "shell/home/fondo_pantalla.h"
#include "shell/home/reproductor_musica.h"
#include "shell/home/escena_main.h"
#include "shell/ui/servicios_ui.h"

namespace fenlora_app {
namespace {

// The render step opens the screen's frame before the canvases draw and closes it after.
void InstallFrameRendering() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  platform::Engine::AddPhaseHook(
      platform::FramePhase::Render,
      [] {
        if (platform::Renderer::Attached()) platform::Renderer::BeginFrame(platform::Color::Black());
      },
      -1000);
  platform::Engine::AddPhaseHook(
      platform::FramePhase::Render,
      [] {
        if (platform::Renderer::InFrame()) platform::Renderer::EndFrame();
      },
      900);
}

}  // namespace

void Boot(const BootOptions& options) {
  platform::InstallIo();
  platform::InstallTweens();
  platform::InstallUi();
  platform::InstallAudio({.output = options.headless ? platform::AudioOutput::Pulled : platform::AudioOutput::Device});
  InstallFrameRendering();
  platform::Resources::MountDefault();
  Fenlora::UI::InstalarServicios();
  Fenlora::InstalarAnuncios();
  Fenlora::InstalarCarga();
  if (options.headless) {
    // Headless runs hand the simulated SDK's callbacks over at frame starts, so a script sees
    // the same ad states at the same frames whatever the machine's load.
    auto ads = platform::SimulatedAds::Current();
    ads.delivery = platform::Delivery::Lockstep;
    platform::SimulatedAds::SetBaseSettings(ads);
  }
  Fenlora::Main::InstalarFondos();
  Fenlora::Main::InstalarReproductor();
  Fenlora::Main::InstalarMain();

  // Scenes, in the order the home screen lists them; "Main" is the first scene.
  platform::Scenes::Register(FirstScene, [] {
    Fenlora::Main::ConstruirMain();
    // The ad manager is placed with the first scene and keeps itself across scene changes.
    Fenlora::AdmobManager::Place();
  });
  platform::Scenes::Register(std::string(Fenlora::Colorear::NombreEscena), Fenlora::Colorear::ConstruirEscena);
}

}  // namespace fenlora_app
