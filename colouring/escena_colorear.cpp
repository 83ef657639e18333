#include "colouring/escena_colorear.h"

#include "platform/io/json.h"
#include "platform/resources/resources.h"
#include "shell/core/escenas.h"
#include "shell/minijuego/escena_minijuego.h"

namespace Fenlora::Colorear {
namespace {

using platform::Resources;

// Every piece of the game's atlas that the screens and controls name.
constexpr std::string_view NombresPiezas[] = {
    "tarjeta-dibujo",
    "boton-deshacer",
    "boton-deshacer-apagado",
    "boton-basura",
    "boton-herramienta",
    "boton-color",
    "muestra-color",
    "muestra-arcoiris",
    "panel-herramientas",
    "herramienta-plumon",
    "herramienta-brillantina",
    "herramienta-rodillo",
    "herramienta-pincel",
    "herramienta-cubeta",
    "herramienta-crayon",
    "herramienta-borrador",
    "herramienta-plumon-color",
    "herramienta-brillantina-color",
    "herramienta-rodillo-color",
    "herramienta-pincel-color",
    "herramienta-cubeta-color",
    "herramienta-crayon-color",
    "herramienta-borrador-color",
    "ventana-basura",
    "bote-basura",
    "bote-basura-tapa",
    "bolita-papel-1",
    "bolita-papel-2",
    "bolita-papel-3",
    "boton-cancelar",
    "boton-aceptar",
};

constexpr std::string_view NombresFondo[] = {"castillo",     "colina-1", "colina-2", "escarcha-izq",
                                             "escarcha-der", "copo-1",   "copo-2",   "copo-3"};

std::string Ruta(std::string_view carpeta, std::string_view nombre) {
  std::string s(carpeta);
  s += nombre;
  return s;
}

// Loads only what the pack has: a missing optional piece (a tool without a colour layer) is normal.
platform::Sprite SpriteSiHay(const std::string& ruta) {
  return Resources::Exists(ruta) ? Resources::LoadSprite(ruta) : platform::Sprite{};
}

platform::SharedClip Clip(std::string_view nombre) {
  const std::string ruta = Ruta(CarpetaSonidos, nombre);
  return Resources::Exists(ruta) ? Resources::LoadClip(ruta) : nullptr;
}

}  // namespace

std::vector<std::string> ClavesDeDibujos() {
  if (Resources::Exists(DatoDibujos))
    if (auto texto = Resources::LoadData(DatoDibujos))
      if (auto json = platform::ParseJson(*texto)) {
        const platform::Json lista = json->Get("dibujos");
        std::vector<std::string> claves;
        for (std::size_t i = 0; i < lista.Size(); ++i) {
          std::string clave = lista.At(i).AsString();
          if (!clave.empty()) claves.push_back(std::move(clave));
        }
        if (!claves.empty()) return claves;
      }
  return {DibujosPorDefecto.begin(), DibujosPorDefecto.end()};
}

void CargarDatos(ColorearJuego& juego) {
  // A save cut short by a kill is finished or undone before any card shows its thumbnail.
  Pintura::RepararCarpeta();
  for (const std::string& clave : ClavesDeDibujos()) {
    // The card keeps its place without its picture (it shows none and does not open).
    platform::Texture t = Resources::LoadTexture(Ruta(CarpetaDibujos, clave));
    if (t) t.SetName(clave);  // a picture's key is its texture's name: it names the saved files
    juego.dibujos.push_back(t);
  }
  for (int i = 1; i <= CantidadPatrones; ++i)
    juego.patrones.push_back(Resources::LoadTexture(Ruta(CarpetaPatrones, std::to_string(i))));
  juego.puntaSuave = Resources::LoadTexture("colorear/puntas/suave");
  juego.puntaCrayon = Resources::LoadTexture("colorear/puntas/crayon");
  juego.puntaDura = Resources::LoadTexture("colorear/puntas/dura");
  // An atlas of either name gives every sprite it holds; single sprites by name come after, so they win.
  if (Resources::Exists(AtlasPiezas))
    for (const platform::Sprite& s : Resources::LoadAtlas(AtlasPiezas).sprites) juego.piezas.push_back(s);
  for (std::string_view n : NombresPiezas)
    if (platform::Sprite s = SpriteSiHay(Ruta(CarpetaPiezas, n))) juego.piezas.push_back(s);
  if (Resources::Exists(AtlasFondo))
    for (const platform::Sprite& s : Resources::LoadAtlas(AtlasFondo).sprites) juego.fondo.push_back(s);
  for (std::string_view n : NombresFondo)
    if (platform::Sprite s = SpriteSiHay(Ruta(CarpetaFondo, n))) juego.fondo.push_back(s);
  juego.botonCasa = Resources::LoadSprite("colorear/boton-casa");
  juego.botonRegresar = Resources::LoadSprite("colorear/boton-regresar");

  Sonidos& s = juego.sonidos;
  s.musica = Clip("musica");
  s.vozElegirEs = Clip("voz-elegir-es");
  s.vozElegirEn = Clip("voz-elegir-en");
  s.vozElegirPt = Clip("voz-elegir-pt");
  s.vozPintarEs = Clip("voz-pintar-es");
  s.vozPintarEn = Clip("voz-pintar-en");
  s.vozPintarPt = Clip("voz-pintar-pt");
  s.magia = Clip("magia");
  s.panelAbrir = Clip("panel-abrir");
  s.panelCerrar = Clip("panel-cerrar");
  s.elegirHerramienta = Clip("elegir-herramienta");
  s.elegirColor = Clip("elegir-color");
  s.destellos = Clip("destellos");
  s.plumon = Clip("plumon");
  s.brillantina = Clip("brillantina");
  s.rodillo = Clip("rodillo");
  s.pincel = Clip("pincel");
  s.crayon = Clip("crayon");
  s.borrador = Clip("borrador");
  s.arcoiris = Clip("arcoiris");
  s.cubeta = Clip("cubeta");
  s.deshacer = Clip("deshacer");
  s.basuraAbrir = Clip("basura-abrir");
  s.basuraTapa = Clip("basura-tapa");
  s.papel = Clip("papel");
  s.barrido = Clip("barrido");
  s.cancelar = Clip("cancelar");
}

void ConstruirEscena() {
  // Built inactive so the data is in place before the controller wakes, inside or outside a build.
  platform::Object* raiz = platform::Object::Create(std::string(Escenas::Colorear));
  raiz->SetActive(false);
  ColorearJuego* juego = raiz->AddComponent<ColorearJuego>();
  CargarDatos(*juego);
  EscenaMinijuego::Crear();
  raiz->SetActive(true);
}

}  // namespace Fenlora::Colorear
