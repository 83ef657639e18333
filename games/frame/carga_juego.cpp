#include "games/frame/carga_juego.h"

#include "platform/core/log.h"
#include "platform/io/asset_pack.h"
#include "platform/resources/resources.h"
#include "shell/minijuego/escena_minijuego.h"

namespace Fenlora::Juegos {
namespace {

using platform::AssetKind;
using platform::AssetPack;
using platform::Resources;

std::string_view UltimoTramo(std::string_view ruta) {
  auto p = ruta.rfind('/');
  return p == std::string_view::npos ? ruta : ruta.substr(p + 1);
}

// A warning as the game's own lines start ("[JuegoUnicornio] ...").
void Advertir(const std::string& clase, const std::string& texto) { platform::LogWarning("[" + clase + "] " + texto); }

// Adds every sprite of the atlas; false when the pack has no such atlas.
bool SumarAtlas(JuegoMaqueta& juego, std::string_view ruta) {
  if (!AssetPack::Atlas(ruta)) return false;
  // Sprites whose texture fails to load are left out; the texture loader logged the file.
  for (const platform::Sprite& s : Resources::LoadAtlas(ruta).sprites) juego.arte.push_back(s);
  return true;
}

// The sprite of a frame field; a missing one warns now, since no view asks for it by name.
platform::Sprite SpriteDeCampo(const std::string& clase, std::string_view ruta) {
  platform::Sprite s = AssetPack::Sprite(ruta) ? Resources::LoadSprite(ruta) : platform::Sprite{};
  if (!s) Advertir(clase, "Falta el arte " + std::string(UltimoTramo(ruta)) + ".");
  return s;
}

// A clip or null, silently: a missing sound is silence.
platform::SharedClip ClipSiHay(std::string_view ruta) {
  return AssetPack::Clip(ruta) ? Resources::LoadClip(ruta) : nullptr;
}

}  // namespace

void CargarDelPaquete(JuegoMaqueta& juego, std::string_view carpeta) {
  while (carpeta.ends_with('/')) carpeta.remove_suffix(1);
  const std::string musica = std::string(carpeta) + "/" + std::string(NombreMusica);
  const std::string clase = juego.NombreClase();
  // The shared set first, so that the game's own art of the same name wins.
  if (!SumarAtlas(juego, Comun::Atlas)) Advertir(clase, "Falta el atlas " + std::string(Comun::Atlas) + ".");
  if (AssetPack::Sprite(Comun::Copo)) juego.arte.push_back(Resources::LoadSprite(Comun::Copo));
  juego.casita = SpriteDeCampo(clase, Comun::Casita);
  juego.regresar = SpriteDeCampo(clase, Comun::Regresar);
  juego.siguiente = SpriteDeCampo(clase, Comun::Siguiente);
  juego.palomita = SpriteDeCampo(clase, Comun::Palomita);
  juego.sonidoCasita = ClipSiHay(Comun::SonidoCasita);
  juego.sonidoRegresar = ClipSiHay(Comun::SonidoRegresar);
  juego.sonidoSiguiente = ClipSiHay(Comun::SonidoSiguiente);
  juego.sonidoPaso = ClipSiHay(Comun::SonidoPaso);
  juego.sonidoFestejo = ClipSiHay(Comun::SonidoFestejo);
  juego.sonidoAparece = ClipSiHay(Comun::SonidoAparece);

  const std::vector<std::string> atlas = AssetPack::List(AssetKind::Atlas, carpeta);
  for (const std::string& ruta : atlas) (void)SumarAtlas(juego, ruta);
  if (atlas.empty()) Advertir(clase, "Falta el atlas de " + std::string(carpeta) + ".");

  for (const std::string& ruta : AssetPack::List(AssetKind::Clip, carpeta)) {
    std::string_view nombre = UltimoTramo(ruta);
    platform::SharedClip c = Resources::LoadClip(ruta);  // null when its file cannot be read (logged)
    if (ruta == musica) {
      juego.musica = c;  // without it the home screen's song goes on (musicaDelMain)
      continue;
    }
    juego.nombresSonidos.emplace_back(nombre);
    juego.sonidos.push_back(std::move(c));
  }
}

namespace Detail {

void ArmarJuego(platform::Object& objeto, JuegoMaqueta& juego, std::string_view carpeta) {
  CargarDelPaquete(juego, carpeta);
  EscenaMinijuego::Crear();
  objeto.SetActive(true);
}

}  // namespace Detail
}  // namespace Fenlora::Juegos
