/*
 * Builds the phone's scene in code, from the canvas down to each button, and wires it into the
 * TelefonoJuego controller. ConstruirEscena turns the contacts record into a list and passes it to
 * Construir, which lays out the keypad, the contacts, the tab bar and the call screen under an
 * inactive root, fills the controller's fields and switches the root on last. Small helpers shape
 * the images, texts, keys, rows and tabs. The builders of copies go to the controller as
 * callbacks, so what it adds later matches what was built here.
 */
#include "phone/escena_telefono.h"

#include <string>
#include <utility>

#include "platform/io/json.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "shell/core/escenas.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/armado.h"
#include "shell/ui/boton_rebote.h"
#include "shell/ui/escalar_diseno.h"
#include "shell/ui/imagen_hija.h"

namespace Fenlora::Telefono {

using platform::Object;
using platform::RectTransform;
using platform::Resources;
using platform::Sprite;
using platform::Vec2;

namespace {

// Room the ad banner takes at the top of the screen.
constexpr float Banner = 275;
// The keypad and call screens are laid out in fixed units of these sizes, and EscalarDiseno gets
// the same size to fit them to the real screen. Places on those screens must stay inside it: the
// green keypad's call button, centred at 1680 and 270 tall, ends at 1815 of 1900.
constexpr Vec2 DisenoTeclado{1242, 1900};
constexpr Vec2 DisenoLlamada{1242, 2300};
// Height a contact row asks of the list's layout; the photo (180) and the call mark (120) have to
// fit in it.
constexpr float AltoRenglon = 230;
const platform::Color Tinta{0.13f, 0.12f, 0.22f, 1};
const platform::Color Blanco = platform::Color::White();

RectTransform& Rt(Object& o) { return platform::EnsureRectTransform(o); }

using UI::CopiarRect;
using UI::Estirar;
using UI::SpriteDe;
using UI::SpriteSiHay;
Sprite Pieza(std::string_view nombre) { return SpriteSiHay("telefono/" + std::string(nombre)); }
platform::SharedClip Clip(std::string_view ruta) { return UI::ClipSiHay(ruta); }
platform::SharedClip Sonido(std::string_view nombre) { return Clip("telefono/sonidos/" + std::string(nombre)); }
Object* Nuevo(std::string nombre, Object* padre) { return UI::NuevoUi(std::move(nombre), padre); }

// Centred on x, `arriba` below the parent's top edge (its centre), `lado` square.
void Arriba(RectTransform& r, float x, float arriba, Vec2 tam) {
  // Both anchors sit on the parent's top middle, so the size delta is the real size. UI y grows
  // upwards, hence the sign: arriba 150 becomes an anchored y of -150.
  r.SetAnchors({0.5f, 1}, {0.5f, 1});
  r.SetPivot({0.5f, 0.5f});
  r.SetSizeDelta(tam);
  r.SetAnchoredPosition({x, -arriba});
}

// The colour multiplies the sprite, so the default white leaves the art as drawn. Callers that
// want touches turn the raycast target on themselves.
platform::Image* Img(std::string nombre, Object* padre, const Sprite& s, platform::Color c = Blanco) {
  platform::Image* img = UI::ImagenHija(std::move(nombre), padre, s);
  img->SetColor(c);
  return img;
}

platform::Text* Texto(std::string nombre, Object* padre, float puntos, platform::TextAlignment a, platform::Color c) {
  auto* t = Nuevo(std::move(nombre), padre)->AddComponent<platform::Text>();
  // The settings are a copy: changes to it have no effect until SetSettings hands it back.
  platform::TextSettings s = t->settings();
  s.fontSize = puntos;
  s.alignment = a;
  s.wrap = false;
  t->SetSettings(s);
  t->SetColor(c);
  // Labels lie over buttons and rows; taking no touches, they let the press reach what is under
  // them.
  t->SetRaycastTarget(false);
  return t;
}

// A round button of the call screen or the keypad screen: its face, a squash and the button.
platform::Button* Redondo(std::string nombre, Object* padre, const Sprite& cara) {
  platform::Image* img = Img(std::move(nombre), padre, cara);
  img->SetRaycastTarget(true);
  img->SetPreserveAspect(true);
  img->object().AddComponent<UI::BotonRebote>();
  return img->object().AddComponent<platform::Button>();
}

platform::Text* Etiqueta(std::string nombre, Object* padre, float puntos, platform::Color c) {
  platform::Text* t = Texto(std::move(nombre), padre, puntos, platform::TextAlignment::Center(), c);
  return t;
}

// A keypad of the twelve keys, lado wide, paso apart, its top row `arriba` below its parent's top.
TecladoTelefono* ArmarTeclado(std::string nombre, Object* padre, float arriba, float lado, Vec2 paso) {
  Object* o = Nuevo(std::move(nombre), padre);
  Estirar(Rt(*o));
  // The keypad is added before its keys exist, and its OnWake is what gathers them. This works
  // because the tree is still inactive here; under an active parent it could wake with no keys to
  // subscribe to.
  auto* teclado = o->AddComponent<TecladoTelefono>();
  for (int i = 0; i < 12; ++i) {
    const std::string_view valor = Teclas[i];
    // Object, face and tone all take their name from NombreTecla, so a new key needs art and sound
    // under that same name.
    platform::Image* img = Img("tecla-" + NombreTecla(valor), o, Pieza("teclas/" + NombreTecla(valor)));
    img->SetRaycastTarget(true);
    img->SetPreserveAspect(true);
    // Keys fill rows of three, left to right. With arriba 430 and paso {340, 300}, index 10 (the
    // "0") gives row 3, column 1, so it lands at x 0 and 430 + 900 = 1330 below the top; index 3
    // (the "4") lands at x -340, 730 below.
    const int fila = i / 3, columna = i % 3;
    Arriba(img->rectTransform(), static_cast<float>(columna - 1) * paso.x, arriba + static_cast<float>(fila) * paso.y,
           {lado, lado});
    auto* tecla = img->object().AddComponent<TeclaTelefono>();
    tecla->valor = std::string(valor);
    tecla->tono = Sonido("tecla-" + NombreTecla(valor));
  }
  return teclado;
}

// A contact row: its background, the round photo, the name and a small call mark.
Object* CrearRenglon(Object* padre, std::string nombre, const Sprite& fondo, const Sprite& marca, float puntos,
                     platform::Color color) {
  Object* f = Nuevo(std::move(nombre), padre);
  auto* img = f->AddComponent<platform::Image>();
  img->SetSprite(fondo);
  // Slicing needs a border in the sprite; art without one is drawn as a simple stretched image.
  if (fondo.hasBorder()) img->SetType(platform::Image::Type::Sliced);
  f->AddComponent<platform::LayoutElement>()->SetPreferredHeight(AltoRenglon);
  // A row is wide, so it shrinks far less than a round button would need to for the press to show.
  f->AddComponent<UI::BotonRebote>()->apretado = 0.97f;
  f->AddComponent<platform::Button>();

  // The photo starts empty on purpose: whoever asks for the row sets it afterwards, as Construir
  // does for the first contact.
  platform::Image* foto = Img("foto", f, {});
  foto->SetPreserveAspect(true);
  RectTransform& rf = foto->rectTransform();
  rf.SetAnchors({0, 0.5f}, {0, 0.5f});
  rf.SetPivot({0, 0.5f});
  rf.SetSizeDelta({180, 180});
  rf.SetAnchoredPosition({36, 0});

  platform::Text* n = Texto("nombre", f, puntos, platform::TextAlignment::Left(), color);
  // The insets clear the pictures at both ends. The photo ends at 36 + 180 = 216 and the name
  // starts at 250; the call mark takes 36 + 120 = 156 on the right and the name stops at 170.
  // Change them together.
  Estirar(n->rectTransform(), {250, 20}, {-170, -20});

  platform::Image* m = Img("llamar", f, marca);
  m->SetPreserveAspect(true);
  RectTransform& rm = m->rectTransform();
  rm.SetAnchors({1, 0.5f}, {1, 0.5f});
  rm.SetPivot({1, 0.5f});
  rm.SetSizeDelta({120, 120});
  rm.SetAnchoredPosition({-36, 0});
  return f;
}

// A tab: its icon over its label.
platform::Button* Pestana(std::string nombre, Object* barra, float x, platform::Image*& icono, platform::Text*& texto) {
  Object* o = Nuevo(std::move(nombre), barra);
  RectTransform& r = Rt(*o);
  r.SetAnchors({0.5f, 0}, {0.5f, 1});
  r.SetPivot({0.5f, 0.5f});
  // The width is fixed, but the height follows the bar less 40, since the anchors span it: 280 on
  // a bar of 320, 160 on a bar of 200. That lets AcomodarTelefono resize the bar without touching
  // the tabs.
  r.SetSizeDelta({500, -40});
  r.SetAnchoredPosition({x, 0});
  // Alpha 0 keeps this image unseen while giving the tab a graphic over its whole area, gaps
  // between icon and label included.
  o->AddComponent<platform::Image>()->SetColor({1, 1, 1, 0});
  auto* boton = o->AddComponent<platform::Button>();
  icono = Img("Icono", o, {});
  icono->SetPreserveAspect(true);
  RectTransform& ri = icono->rectTransform();
  // Icon and label share the height at 0.36 from the bottom, the same figure as in the label's
  // anchors below. In a tab 280 high the label gets about 101 and the icon about 179, less 6 at
  // the top.
  ri.SetAnchors({0, 0.36f}, {1, 1});
  ri.SetOffsetMin({0, 0});
  ri.SetOffsetMax({0, -6});
  texto = Texto("Texto", o, 54, platform::TextAlignment::Center(), Tinta);
  RectTransform& rt = texto->rectTransform();
  rt.SetAnchors({0, 0}, {1, 0.36f});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
  // On a short bar or with a long translation the label may shrink from 54 down to 30 instead of
  // spilling out, as it does not wrap.
  texto->SetFontSizeRange(30, 54);
  texto->SetAutoSize(true);
  return boton;
}

}  // namespace

// Spells out the two signs, which would be awkward in resource names; anything else, digits
// included, comes back unchanged.
std::string NombreTecla(std::string_view valor) {
  if (valor == "*") return "asterisco";
  if (valor == "#") return "numeral";
  return std::string(valor);
}

// ---------------------------------------------------------------- builders of copies

Object* ArmarRenglonComo(Object* padre, const Object& renglon) {
  // The look is read from the live row, by the child names CrearRenglon gives, so renaming
  // "nombre" or "llamar" there breaks the copies. Without a name text the size and colour fall
  // back to 72 and Tinta, the values of the first row.
  const Object* nombre = renglon.FindChild("nombre");
  const auto* texto = nombre ? nombre->GetComponent<platform::Text>() : nullptr;
  return CrearRenglon(padre, renglon.name() + "-copia", SpriteDe(&renglon), SpriteDe(renglon.FindChild("llamar")),
                      texto ? texto->fontSize() : 72, texto ? texto->color() : Tinta);
}

Object* ArmarBotonComo(Object* padre, const Object& boton) {
  platform::Button* b = Redondo(boton.name() + "-copia", padre, SpriteDe(&boton));
  // The cast is needed because EnsureRectTransform takes a mutable object; the original serves
  // here as the source of the rect.
  CopiarRect(Rt(b->object()), Rt(const_cast<Object&>(boton)));
  return &b->object();
}

Object* ArmarEtiquetaComo(Object* padre, const Object& etiqueta) {
  const auto* t = etiqueta.GetComponent<platform::Text>();
  platform::Text* copia = Etiqueta(etiqueta.name() + "-copia", padre, t ? t->fontSize() : 48, t ? t->color() : Tinta);
  // Etiqueta centres its text, so the original's alignment has to be put back afterwards.
  if (t) copia->SetAlignment(t->alignment());
  CopiarRect(copia->rectTransform(), Rt(const_cast<Object&>(etiqueta)));
  return &copia->object();
}

// ---------------------------------------------------------------- data

std::vector<TelefonoJuego::Contacto> LeerContactos(std::string_view texto) {
  std::vector<TelefonoJuego::Contacto> lista;
  auto json = platform::ParseJson(texto);
  // A text that does not parse gives an empty list, and the scene is then built without rows.
  if (!json) return lista;
  const platform::Json contactos = json->Get("contactos");
  // Keeps one entry for each path, in the record's order, even when its clip is not in the pack; a
  // list can therefore hold empty clips, and code that plays one must check it.
  auto clips = [](const platform::Json& rutas) {
    std::vector<platform::SharedClip> r;
    for (std::size_t i = 0; i < rutas.Size(); ++i) r.push_back(Clip(rutas.At(i).AsString()));
    return r;
  };
  for (std::size_t i = 0; i < contactos.Size(); ++i) {
    const platform::Json c = contactos.At(i);
    TelefonoJuego::Contacto k;
    const platform::Json n = c.Get("nombre");
    k.nombreEspanol = n.Get("es").AsString();
    k.nombreIngles = n.Get("en").AsString();
    k.nombrePortugues = n.Get("pt").AsString();
    k.primero = c.Get("primero").AsBool();
    // The photo is a bare name under "telefono/fotos/", while the character, greeting, voice and
    // phrases are full resource paths.
    if (const std::string foto = c.Get("foto").AsString(); !foto.empty())
      k.foto = SpriteSiHay("telefono/fotos/" + foto);
    // The character is loaded only when the pack has it; otherwise spine keeps its default value
    // and the contact has just the photo.
    if (const std::string spine = c.Get("personaje").AsString(); !spine.empty() && Resources::Exists(spine))
      k.spine = platform::SkeletonData::Load(spine);
    k.saludo = Clip(c.Get("saludo").AsString());
    k.voz = Clip(c.Get("voz").AsString());
    const platform::Json frases = c.Get("frases");
    k.frasesEspanol = clips(frases.Get("es"));
    k.frasesIngles = clips(frases.Get("en"));
    k.frasesPortugues = clips(frases.Get("pt"));
    lista.push_back(std::move(k));
  }
  return lista;
}

// ---------------------------------------------------------------- the scene

void ConstruirEscena() {
  // A pack without the record still gets a working keypad, with an empty contact list.
  Construir(Resources::Exists(DatoContactos) ? LeerContactos(Resources::LoadData(DatoContactos).value_or(""))
                                             : std::vector<TelefonoJuego::Contacto>{});
}

// The order of the steps matters: objects first, then the controller's fields, then the first row,
// which needs fields already set, and activation at the end. The returned pointer is a component
// of the "Pantallas" object and lives as long as it does.
TelefonoJuego* Construir(std::vector<TelefonoJuego::Contacto> datos) {
  // Built inactive so every field is in place before the components wake.
  Object* raiz = Object::Create(std::string(Escenas::Telefono));
  raiz->SetActive(false);
  Object* zona = UI::ArmarLienzo(raiz, Pieza("fondo"), {0.95f, 0.96f, 1, 1});
  Object* pantallas = Nuevo("Pantallas", zona);
  Estirar(Rt(*pantallas));
  auto* tel = pantallas->AddComponent<TelefonoJuego>();
  // Keys and calls need a source each. The call source is stopped, given a clip and looped while
  // it rings, which would cut or repeat the key tones if they shared it.
  auto fuente = [pantallas] {
    auto* a = pantallas->AddComponent<platform::AudioSource>();
    a->SetPlayOnWake(false);
    return a;
  };
  tel->fuenteUI = fuente();
  tel->fuenteLlamada = fuente();

  // ---- the keypad screen ----
  Object* pantallaTeclado = Nuevo("Teclado", pantallas);
  // The bottom inset is a starting value: AcomodarTelefono replaces it once the real height is
  // known. The top inset keeps the screen below the banner.
  Estirar(Rt(*pantallaTeclado), {0, AcomodarTelefono::BarraAlta}, {0, -Banner});
  Object* marco = Nuevo("Marco", pantallaTeclado);
  marco->AddComponent<UI::EscalarDiseno>()->tamanoDiseno = DisenoTeclado;
  marco->GetComponent<UI::EscalarDiseno>()->escalaMaxima = 1;
  Rt(*marco).SetSizeDelta(DisenoTeclado);
  platform::Text* numero = Texto("Numero", marco, 120, platform::TextAlignment::Center(), Tinta);
  Arriba(numero->rectTransform(), 0, 150, {1100, 200});
  // Rows stand at 430, 730, 1030 and 1330, so the last keys end at 1465, leaving 80 above the call
  // button's top edge at 1545.
  TecladoTelefono* teclado = ArmarTeclado("Teclas", marco, 430, 270, {340, 300});
  teclado->fuente = tel->fuenteUI.Get();
  platform::Button* llamar = Redondo("Llamar", marco, Pieza("llamar"));
  Arriba(Rt(llamar->object()), 0, 1680, {270, 270});
  platform::Image* borrarImg = Img("Borrar", marco, Pieza("borrar"));
  borrarImg->SetRaycastTarget(true);
  borrarImg->SetPreserveAspect(true);
  // x 340 equals the keypad's column step, which puts delete under the right-hand column, level
  // with the call button.
  Arriba(borrarImg->rectTransform(), 340, 1680, {170, 170});
  // BotonRepetir has its own squash and its own event, so delete gets neither BotonRebote nor
  // Button; two components scaling one object would fight.
  auto* borrar = borrarImg->object().AddComponent<BotonRepetir>();

  // ---- the contacts screen ----
  Object* pantallaContactos = Nuevo("Contactos", pantallas);
  Estirar(Rt(*pantallaContactos), {0, AcomodarTelefono::BarraAlta}, {0, -Banner});
  platform::Text* titulo = Texto("Titulo", pantallaContactos, 100, platform::TextAlignment::Left(), Tinta);
  RectTransform& rti = titulo->rectTransform();
  rti.SetAnchors({0, 1}, {1, 1});
  rti.SetPivot({0.5f, 1});
  // The left inset of 260 clears the home button, which ends at 40 + 190 = 230. The title is 190 -
  // 20 = 170 high, and the list starts 30 below it, at 220.
  rti.SetOffsetMin({260, -190});
  rti.SetOffsetMax({-60, -20});
  Object* lista = Nuevo("Lista", pantallaContactos);
  Estirar(Rt(*lista), {0, 0}, {0, -220});
  auto* v = lista->AddComponent<platform::VerticalLayoutGroup>();
  v->SetChildControlSize(true, true);
  // Rows fill the width but keep their preferred height. If height were expanded too, a short list
  // would stretch its rows over the whole screen. Three rows take 3 * 230 + 2 * 18 = 726, plus 10
  // of padding.
  v->SetChildForceExpand(true, false);
  v->SetSpacing(18);
  v->SetPadding({.left = 40, .right = 40, .top = 10, .bottom = 0});

  // ---- the tab bar ----
  platform::Image* barra = Img("Pestanas", pantallas, Pieza("barra"));
  if (barra->sprite().hasBorder()) barra->SetType(platform::Image::Type::Sliced);
  RectTransform& rb = barra->rectTransform();
  rb.SetAnchors({0, 0}, {1, 0});
  rb.SetPivot({0.5f, 0});
  rb.SetSizeDelta({0, AcomodarTelefono::BarraAlta});
  rb.SetAnchoredPosition({0, 0});
  // Made before the tabs so that it lies behind their icons and labels.
  platform::Image* resaltado = Img("Resaltado", &barra->object(), Pieza("resaltado"));
  if (resaltado->sprite().hasBorder()) resaltado->SetType(platform::Image::Type::Sliced);
  RectTransform& rr = resaltado->rectTransform();
  rr.SetAnchors({0.5f, 0}, {0.5f, 1});
  rr.SetPivot({0.5f, 0.5f});
  rr.SetSizeDelta({480, -50});
  // Starts on the keypad tab, so this x must match the one given to that tab below.
  rr.SetAnchoredPosition({310, 0});
  platform::Image *iconoContactos = nullptr, *iconoTeclado = nullptr;
  platform::Text *textoContactos = nullptr, *textoTeclado = nullptr;
  // Tabs 500 wide centred at -310 and 310 leave 120 between them, and the highlight, 480 wide,
  // stays 10 inside a tab on either side.
  platform::Button* pestanaContactos =
      Pestana("PestanaContactos", &barra->object(), -310, iconoContactos, textoContactos);
  platform::Button* pestanaTeclado = Pestana("PestanaTeclado", &barra->object(), 310, iconoTeclado, textoTeclado);
  // Just these two screens stand on the bar and follow its height; the call screen covers the bar
  // and is left out.
  pantallas->AddComponent<AcomodarTelefono>()->Conectar(&barra->object(), {pantallaTeclado, pantallaContactos});

  // ---- home ----
  platform::Button* casa = Redondo("Casa", pantallas, Pieza("casa"));
  RectTransform& rc = Rt(casa->object());
  rc.SetAnchors({0, 1}, {0, 1});
  rc.SetPivot({0, 1});
  rc.SetSizeDelta({190, 190});
  // Its parent is the full area, not a screen already inset, so the banner is subtracted here: the
  // button starts 295 below the top.
  rc.SetAnchoredPosition({40, -Banner - 20});

  // ---- the call screen ----
  Object* llamada = Nuevo("Llamada", pantallas);
  Estirar(Rt(*llamada));
  auto* grupo = llamada->AddComponent<platform::CanvasGroup>();
  platform::Image* fondoLlamada = Img("Fondo", llamada, Pieza("pantalla-llamada"),
                                      Pieza("pantalla-llamada") ? Blanco : platform::Color{0.2f, 0.18f, 0.4f, 1});
  fondoLlamada->SetRaycastTarget(true);  // the call screen takes every touch under it
  Estirar(fondoLlamada->rectTransform());
  Object* area = Nuevo("Area", llamada);
  // The background runs to the very top, but the contents start below the banner.
  Estirar(Rt(*area), {0, 0}, {0, -Banner});
  Object* contenido = Nuevo("Contenido", area);
  contenido->AddComponent<UI::EscalarDiseno>()->tamanoDiseno = DisenoLlamada;
  contenido->GetComponent<UI::EscalarDiseno>()->escalaMaxima = 1;
  Rt(*contenido).SetSizeDelta(DisenoLlamada);
  platform::Text* nombreLlamada = Texto("Nombre", contenido, 100, platform::TextAlignment::Center(), Blanco);
  Arriba(nombreLlamada->rectTransform(), 0, 110, {1140, 150});
  nombreLlamada->SetFontSizeRange(50, 100);
  nombreLlamada->SetAutoSize(true);
  platform::Text* estado = Texto("Estado", contenido, 64, platform::TextAlignment::Center(), {0.88f, 0.86f, 1, 1});
  Arriba(estado->rectTransform(), 0, 230, {1100, 100});
  estado->SetRichText(true);
  Object* anillos = Nuevo("Anillos", contenido);
  Arriba(Rt(*anillos), 0, 840, {1000, 1000});
  // Each ring sits 500 below the top of a parent 1000 high, that is, at its centre, so scaling the
  // parent makes both pulse about one point. They have no sprite yet; ArmarAnillos draws it to fit
  // each width.
  for (float lado : {840.0f, 1000.0f}) {
    platform::Image* a = Img("Anillo", anillos, {}, {0.86f, 0.74f, 1, 0.85f});
    Arriba(a->rectTransform(), 0, 500, {lado, lado});
    tel->anillos.emplace_back(a);
  }
  Object* personaje = Nuevo("Personaje", contenido);
  // Same centre as the rings: at 720 wide it leaves 60 free on each side inside the smaller ring.
  Arriba(Rt(*personaje), 0, 840, {720, 720});
  platform::Image* foto = Img("Foto", personaje, {});
  foto->SetPreserveAspect(true);
  Estirar(foto->rectTransform());
  // Takes the place of the character while shown: rows from 480 to 1185, ending at 1285, clear of
  // the buttons, which start at 1445.
  TecladoTelefono* tecladoLlamada = ArmarTeclado("TecladoLlamada", contenido, 480, 200, {260, 235});
  tecladoLlamada->fuente = tel->fuenteUI.Get();
  // Starts hidden, so the character has the middle of the screen to itself.
  tecladoLlamada->object().SetActive(false);

  platform::Button* audio = Redondo("Audio", contenido, Pieza("audio"));
  audio->object().AddComponent<CarasBoton>();
  Arriba(Rt(audio->object()), -250, 1560, {230, 230});
  platform::Text* etiquetaAudio = Etiqueta("EtiquetaAudio", contenido, 50, Blanco);
  Arriba(etiquetaAudio->rectTransform(), -250, 1720, {400, 80});
  platform::Button* tecladoBoton = Redondo("TecladoBoton", contenido, Pieza("teclado-llamada"));
  Arriba(Rt(tecladoBoton->object()), 250, 1560, {230, 230});
  platform::Text* etiquetaTeclado = Etiqueta("EtiquetaTeclado", contenido, 50, Blanco);
  Arriba(etiquetaTeclado->rectTransform(), 250, 1720, {400, 80});
  platform::Button* colgar = Redondo("Colgar", contenido, Pieza("colgar"));
  // This place is read back by ArmarBotonContestar as the resting position of the hang-up button,
  // from which it moves aside for an incoming call.
  Arriba(Rt(colgar->object()), 0, 1960, {270, 270});
  platform::Text* etiquetaColgar = Etiqueta("EtiquetaColgar", contenido, 50, Blanco);
  Arriba(etiquetaColgar->rectTransform(), 0, 2140, {400, 80});

  // ---- the controller's fields ----
  tel->pantallaLlamada = grupo;
  tel->textoEstado = estado;
  tel->textoNombre = nombreLlamada;
  tel->foto = foto;
  tel->fotoDesconocido = Pieza("desconocido");
  tel->personaje = personaje;
  tel->tecladoLlamada = tecladoLlamada;
  tel->botonAudio = audio;
  tel->botonTecladoLlamada = tecladoBoton;
  tel->botonColgar = colgar;
  tel->audioNormal = Pieza("audio");
  tel->audioPresionado = Pieza("audio-presionado");
  tel->audioCallado = Pieza("audio-callado");
  tel->audioCalladoPresionado = Pieza("audio-callado-presionado");
  tel->tecladoBoton = Pieza("teclado-llamada");
  tel->tecladoBotonPresionado = Pieza("teclado-llamada-presionado");
  tel->etiquetaAudio = etiquetaAudio;
  tel->etiquetaColgar = etiquetaColgar;
  tel->etiquetaTeclado = etiquetaTeclado;
  tel->sonidoMarcar = Sonido("marcar");
  tel->voz = Clip("telefono/voces/general");
  // Only clips found are kept, so the list may be shorter than three and an index does not tell
  // the file: with the second missing, index 1 holds the third.
  for (int i = 1; i <= 3; ++i)
    if (platform::SharedClip c = Clip("telefono/voces/numero-" + std::to_string(i))) tel->vocesNumeros.push_back(c);
  tel->ocupado = Sonido("ocupado");
  tel->colgar = Sonido("colgar");
  tel->prender = Sonido("prender");
  tel->apagar = Sonido("apagar");
  tel->sonidoPestana = Sonido("pestana");
  tel->timbreEntrante = Sonido("timbre");
  tel->sonidoBorrar = Sonido("borrar");

  tel->pantallaTeclado = pantallaTeclado;
  tel->pantallaContactos = pantallaContactos;
  tel->pestanaContactos = pestanaContactos;
  tel->pestanaTeclado = pestanaTeclado;
  tel->iconoContactos = iconoContactos;
  tel->iconoTeclado = iconoTeclado;
  tel->contactosApagado = Pieza("pestanas/contactos");
  tel->contactosActivo = Pieza("pestanas/contactos-activo");
  tel->tecladoApagado = Pieza("pestanas/teclado");
  tel->tecladoActivo = Pieza("pestanas/teclado-activo");
  tel->textoPestanaContactos = textoContactos;
  tel->textoPestanaTeclado = textoTeclado;
  tel->resaltado = &resaltado->object();
  tel->teclado = teclado;
  tel->textoNumero = numero;
  tel->botonLlamar = llamar;
  tel->botonBorrar = borrar;
  tel->tituloContactos = titulo;
  // With these callbacks the controller can build matching objects without depending on this
  // builder. ArmarBotonContestar, for one, skips the answer button when armarBoton is empty.
  tel->armarRenglon = ArmarRenglonComo;
  tel->armarBoton = ArmarBotonComo;
  tel->armarEtiqueta = ArmarEtiquetaComo;

  // The first row is built here; the others like it, by the controller.
  tel->contactos = std::move(datos);
  if (!tel->contactos.empty()) {
    // A reference into the controller's own list, taken after the move; the button and text must
    // be stored there, not in the emptied parameter.
    TelefonoJuego::Contacto& c = tel->contactos.front();
    // The object's name comes from the English name, so it is the same in every language; the
    // visible text is not set here.
    Object* primera =
        CrearRenglon(lista, TelefonoJuego::NombreRenglon(c.nombreIngles), Pieza("renglon"), Pieza("llamar"), 72, Tinta);
    c.boton = primera->GetComponent<platform::Button>();
    c.textoNombre = primera->FindChild("nombre")->GetComponent<platform::Text>();
    // Relies on fotoDesconocido having been assigned above.
    primera->FindChild("foto")->GetComponent<platform::Image>()->SetSprite(c.foto ? c.foto : tel->fotoDesconocido);
  }

  EscenaMinijuego::Crear(casa);
  // From here components may wake, and they expect the finished tree: the keypads look for their
  // keys, so anything added later would be missed.
  raiz->SetActive(true);
  return tel;
}

}  // namespace Fenlora::Telefono
