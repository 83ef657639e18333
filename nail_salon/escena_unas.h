// The scene "Unas": its builder creates the salon controller with its sound player and catalogue,
// and the hand and painting screens in code from the pack's art, colours and sounds, and the
// mini-game scene controller that takes the child back home.
//
// Objects: "Unas" (UnasJuego, SonidosUnas, CatalogoUnas and the overlay canvas "Canvas" with
// "Fondo" and "ZonaSegura/Juego/Contenido": "Mano", "Una", "Casa", "Regresar", "Siguiente", and
// "ZonaSegura/Manita") and "EscenaMinijuego". Units are design units of the 1242 x 2688 canvas.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/color.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "shell/core/escenas.h"

namespace Fenlora::Unas {

inline constexpr std::string_view NombreEscena = Escenas::Unas;

// Pack names (see assets/src/unas-nombres.json).
inline constexpr std::string_view AtlasPiezas = "unas/piezas";
inline constexpr std::string_view CarpetaPiezas = "unas/piezas/";
inline constexpr std::string_view CarpetaSonidos = "unas/sonidos/";
inline constexpr std::string_view SpriteMano = "unas/mano", SpriteDedo = "unas/dedo", SpriteFondo = "unas/fondo",
                                  SpriteBrillos = "unas/brillos", TexturaPincel = "unas/pincel";
inline constexpr std::string_view DatoColores = "unas/colores", DatoMano = "unas/mano";
inline constexpr std::string_view SpriteMarco = "unas/marco", DatoMarco = "unas/marco",
                                  SpriteBotonAlbum = "unas/album/boton-album",
                                  SpriteBotonOtraVez = "unas/album/boton-otra-vez";
inline constexpr std::string_view Manita = "personajes/manita";

// Every salon sound name.
inline constexpr std::array<std::string_view, 21> NombresSonidos = {
    "siguiente",  "album-abrir", "album-borrar", "camara", "jabon", "esponja", "toalla",
    "cortar",     "pedacito",    "lima",         "crema",  "gota",  "secador", "brillos",
    "listo-paso", "sticker",     "barniz",       "borrar", "sello", "gema",    "varita"};

// The four stamp patterns, in the catalogue's order.
inline constexpr std::array<std::string_view, 4> NombresSellos = {"sello-flores", "sello-corazones", "sello-estrellas",
                                                                  "sello-puntos"};

// Where a nail sits on the hand picture: centre from the picture's centre, scale and turn.
struct LugarUna {
  float x = 0, y = 0, escala = 0.35f, giro = 0;
};

// What the scene shows and plays; anything may be missing (a plain fallback is drawn, nothing sounds).
struct ArteUnas {
  std::map<std::string, platform::Sprite, std::less<>> piezas;       // by name without the folder
  std::map<std::string, platform::SharedClip, std::less<>> sonidos;  // by name without the folder
  platform::Sprite mano, dedo, fondo, brillos;
  platform::Texture pincel;
  platform::SharedClip musica;
  std::vector<platform::Color> barnices, coloresBrillos, auroras;
  std::array<LugarUna, 5> lugares{};
  [[nodiscard]] platform::Sprite Pieza(std::string_view nombre) const;
  // The stamps that the atlas holds, in NombresSellos' order.
  [[nodiscard]] std::vector<platform::Sprite> Sellos() const;
  // The numbered pieces prefix-1, prefix-2, ... that the atlas holds, in order.
  [[nodiscard]] std::vector<platform::Sprite> Serie(std::string_view prefijo) const;
};

// Colour lists of a record {"barnices": [[r, g, b, a]...], ...}; an unreadable text gives none.
void LeerColores(std::string_view texto, ArteUnas& arte);
// The nails' places of a record {"unas": [{"pos": [x, y], "escala", "giro"}...]}.
void LeerMano(std::string_view texto, ArteUnas& arte);
[[nodiscard]] ArteUnas CargarArte();
void Armar(const ArteUnas& arte);
void ConstruirEscena();

}  // namespace Fenlora::Unas
