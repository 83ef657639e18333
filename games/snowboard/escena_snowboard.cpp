#include "games/snowboard/escena_snowboard.h"

#include <string>

#include "platform/resources/resources.h"
#include "shell/minijuego/escena_minijuego.h"

namespace Fenlora::Snowboard {
namespace {

using platform::Resources;

platform::Sprite SpriteSiHay(std::string_view ruta) {
  return Resources::Exists(ruta) ? Resources::LoadSprite(ruta) : platform::Sprite{};
}

platform::SharedClip ClipSiHay(std::string_view ruta) {
  return Resources::Exists(ruta) ? Resources::LoadClip(ruta) : nullptr;
}

}  // namespace

void CargarDatos(JuegoSnowboard& juego) {
  for (std::string_view n : NombresArte)
    if (platform::Sprite s = SpriteSiHay(n)) juego.arte.push_back(s);
  // The snowflake of the frame's bursts.
  if (platform::Sprite s = SpriteSiHay("MAINSCENE-copo")) juego.arte.push_back(s);
  for (std::string_view n : NombresSonidos) {
    if (platform::SharedClip c = ClipSiHay(std::string(CarpetaSonidos) + std::string(n))) {
      juego.nombresSonidos.emplace_back(n);
      juego.sonidos.push_back(std::move(c));
    }
  }
  // NOTE: the framed games' shared navigation art and frame sounds are not in the pack yet; the
  // home button borrows the colouring game's until they are.
  juego.casita = SpriteSiHay("colorear/boton-casa");
  juego.musica = ClipSiHay(ClipMusica);
}

void ConstruirEscena() {
  // Built inactive so the data is in place before the game wakes.
  platform::Object* raiz = platform::Object::Create("Snowboard");
  raiz->SetActive(false);
  CargarDatos(*raiz->AddComponent<JuegoSnowboard>());
  platform::Object::Create("EscenaMinijuego")->AddComponent<EscenaMinijuego>();
  raiz->SetActive(true);
}

}  // namespace Fenlora::Snowboard
