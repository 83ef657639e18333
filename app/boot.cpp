#include "app/boot.h"

#include "chat/registrar.h"
#include "colouring/registrar.h"
#include "games/dessert/registrar.h"
#include "games/dressup/registrar.h"
#include "games/snowboard/registrar.h"
#include "games/squishies/registrar.h"
#include "games/unicorn/registrar.h"
#include "instruments/registrar.h"
#include "nail_salon/registrar.h"
#include "phone/registrar.h"
#include "platform/ads/ads.h"
#include "platform/ads/simulated_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/io/io.h"
#include "platform/render/draw_list.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "shell/ads/registrar.h"
#include "shell/core/registrar.h"
#include "shell/home/registrar.h"
#include "shell/settings/registrar.h"
#include "shell/ui/registrar.h"

namespace Fenlora::App {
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
  // Engine modules, each installed once here and nowhere else.
  platform::InstallIo();
  platform::InstallResources();
  platform::InstallTweens();
  platform::InstallUi();
  platform::InstallAudio({.output = options.headless ? platform::AudioOutput::Pulled : platform::AudioOutput::Device});
  platform::InstallAds();  // before the ad layer, so the SDK's reset runs first
  if (options.drawFrames) InstallFrameRendering();
  if (options.headless) {
    // Headless runs hand the simulated SDK's callbacks over at frame starts, so a script sees
    // the same ad states at the same frames whatever the machine's load. Only the delivery
    // changes: the rest of the base (a FENLORA_ADS_SETTINGS file) is kept.
    auto ads = platform::SimulatedAds::BaseSettings();
    ads.delivery = platform::Delivery::Lockstep;
    platform::SimulatedAds::SetBaseSettings(ads);
  }
  if (options.mountPack) platform::Resources::MountDefault();

  // Every subsystem and game, bottom up; a new game is one line here. The home screen's
  // registration registers "Main", the first scene.
  Fenlora::Registrar();
  Fenlora::UI::Registrar();
  Fenlora::Publicidad::Registrar();
  Fenlora::Config::Registrar();
  Fenlora::Main::Registrar();
  Fenlora::Colorear::Registrar();
  Fenlora::Snowboard::Registrar();
  Fenlora::Instrumentos::Registrar();
  Fenlora::Helados::Registrar();
  Fenlora::Chat::Registrar();
  Fenlora::Telefono::Registrar();
  Fenlora::BolasDeNieve::Registrar();
  Fenlora::Unas::Registrar();
  Fenlora::Vestir::Registrar();
  Fenlora::Unicornio::Registrar();
}

void BootForTests() { Boot({.headless = true, .mountPack = false, .drawFrames = false}); }

}  // namespace Fenlora::App
