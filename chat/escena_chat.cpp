/*
 * Builds the chat scene in code: a conversation screen and a contact list, siblings in one canvas
 * zone, with sprites and sounds looked up by path. ConstruirEscena reads the contacts record
 * through LeerContactos and hands the result to Construir, which creates the objects, fills in the
 * components' fields and activates the root at the end. Construir makes one sample of each bubble
 * and one contact row, and gives the components pointers to the Armar functions, which make
 * further ones by reading the sprites back from a sample. The builders, the copies and the wiring
 * find parts by child name, so a renamed child has to change in all of them.
 */
#include "chat/escena_chat.h"

#include <string>
#include <utility>

#include "platform/io/json.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/layout.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "shell/core/escenas.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/armado.h"
#include "shell/ui/avatar_spine.h"
#include "shell/ui/boton_rebote.h"
#include "shell/ui/imagen_hija.h"
#include "shell/ui/safe_area_fitter.h"

namespace Fenlora::Chat {

using platform::Object;
using platform::RectTransform;
using platform::Resources;
using platform::Sprite;
using platform::Vec2;

namespace {

// Room the ad banner takes at the top of the screen.
constexpr float Banner = 275;
// Side of the two corner buttons. Header contents are placed from it to stay clear: a button at x
// 40 ends at 230 and the profile photo starts at 270.
constexpr float LadoBoton = 190;
// Shared by the conversation's header and the list's bar, so both screens begin their contents at
// the same height; the offsets of Area and Vista are derived from it too.
constexpr float AltoCabecera = 300;
constexpr float AltoFila = 250;
const platform::Color Tinta{0.13f, 0.12f, 0.22f, 1};
const platform::Color Gris{0.45f, 0.45f, 0.52f, 1};

RectTransform& Rt(Object& o) { return platform::EnsureRectTransform(o); }

using UI::CopiarRect;
using UI::Estirar;
using UI::SpriteDe;
using UI::SpriteSiHay;
// The result can be empty, which is why Construir tests it before it picks the search box's tint
// or adds a badge.
Sprite Pieza(std::string_view nombre) { return SpriteSiHay("chat/" + std::string(nombre)); }
platform::SharedClip Clip(std::string_view ruta) { return UI::ClipSiHay(ruta); }
Object* Nuevo(std::string nombre, Object* padre) { return UI::NuevoUi(std::move(nombre), padre); }

// A strip across its parent's top: `arriba` below the top edge, `alto` high.
void Franja(RectTransform& r, float arriba, float alto, float izq = 0, float der = 0) {
  r.SetAnchors({0, 1}, {1, 1});
  r.SetPivot({0.5f, 1});
  // Both anchors lie on the parent's top edge, so the offsets count down from there: arriba 275
  // and alto 300 put the bottom at -575 and the top at -275.
  r.SetOffsetMin({izq, -arriba - alto});
  r.SetOffsetMax({-der, -arriba});
}

platform::Image* Img(std::string nombre, Object* padre, const Sprite& s, platform::Color c = platform::Color::White()) {
  platform::Image* img = UI::ImagenHija(std::move(nombre), padre, s);
  img->SetColor(c);
  return img;
}

platform::Text* Texto(std::string nombre, Object* padre, float puntos, platform::TextAlignment a,
                      platform::Color c = Tinta) {
  auto* t = Nuevo(std::move(nombre), padre)->AddComponent<platform::Text>();
  // The settings are copied, changed and set back as a whole, so the ones not named here keep the
  // component's values.
  platform::TextSettings s = t->settings();
  s.fontSize = puntos;
  s.alignment = a;
  s.wrap = true;
  t->SetSettings(s);
  t->SetColor(c);
  // Text takes no raycasts, so it doesn't stand between a finger and the button or scroll area it
  // is drawn on.
  t->SetRaycastTarget(false);
  return t;
}

platform::Button* Boton(std::string nombre, Object* padre, const Sprite& s, Vec2 ancla, Vec2 pos, float lado) {
  platform::Image* img = Img(std::move(nombre), padre, s);
  img->SetRaycastTarget(true);
  img->SetPreserveAspect(true);
  RectTransform& r = img->rectTransform();
  // Anchors and pivot are the same point, so pos is the distance between matching corners: with
  // ancla {0, 1} and pos {40, -330} the button's top left corner lies 40 right of and 330 below
  // the parent's.
  r.SetAnchors(ancla, ancla);
  r.SetPivot(ancla);
  r.SetSizeDelta({lado, lado});
  r.SetAnchoredPosition(pos);
  img->object().AddComponent<UI::BotonRebote>();
  return img->object().AddComponent<platform::Button>();
}

// A round photo: a disc mask with the picture inside, the frame over it.
platform::Image* Foto(Object* padre, std::string nombre, float lado, const Sprite& marco) {
  // Starts without a picture; GloboRecibido, ArmarFilaContacto and Construir set the sprite
  // afterwards.
  platform::Image* foto = Img(std::move(nombre), padre, {});
  foto->rectTransform().SetSizeDelta({lado, lado});
  foto->SetPreserveAspect(true);
  // Without a frame sprite there is no "marco" child, so code that looks it up must expect it to
  // be absent.
  if (marco) {
    platform::Image* m = Img("marco", &foto->object(), marco);
    // The frame reaches 8 units past the photo on each side: around a photo of 180 it measures
    // 196.
    Estirar(m->rectTransform(), {-8, -8}, {8, 8});
  }
  return foto;
}

// The icon child of a text with TextoConIcono, off until placed.
TextoConIcono* ConIcono(platform::Text* t) {
  auto* ti = t->object().AddComponent<TextoConIcono>();
  platform::Image* icono = Img("Icono", &t->object(), {});
  icono->SetPreserveAspect(true);
  // Anchored to the text's centre, so whoever places the icon must give its position from that
  // point.
  icono->rectTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  icono->object().SetActive(false);
  ti->texto = t;
  ti->icono = icono;
  return ti;
}

}  // namespace

// ---------------------------------------------------------------- builders

namespace {

// A bubble's object: its background and the contact's small photo, text and icon.
Object* GloboRecibido(Object* padre, std::string nombre, const Sprite& fondo, const Sprite& marco, const Sprite& foto) {
  platform::Image* g = Img(std::move(nombre), padre, fondo);
  platform::Image* f = Foto(&g->object(), "Foto", 130, marco);
  f->SetSprite(foto);
  RectTransform& rf = f->rectTransform();
  rf.SetAnchors({0, 0}, {0, 0});
  // The bottom right pivot on the bubble's bottom left corner hangs the photo outside the bubble:
  // 130 wide and 20 away, it covers x from -150 to -20.
  rf.SetPivot({1, 0});
  rf.SetAnchoredPosition({-20, 0});
  platform::Text* t = Texto("Texto", &g->object(), 54, platform::TextAlignment::Left());
  Estirar(t->rectTransform(), {50, 20}, {-40, -20});
  ConIcono(t);
  return &g->object();
}

// The child's bubble: its background with the sticker as its first child.
Object* GloboEnviado(Object* padre, std::string nombre, const Sprite& fondo) {
  platform::Image* g = Img(std::move(nombre), padre, fondo);
  platform::Image* sticker = Img("Sticker", &g->object(), {});
  sticker->SetPreserveAspect(true);
  // An inset of 30 on each side leaves the sticker 220 by 190 in the 280 by 250 sample, and the
  // preserved aspect keeps it undistorted within that.
  Estirar(sticker->rectTransform(), {30, 30}, {-30, -30});
  return &g->object();
}

}  // namespace

// Only the sprites and the rect come from the sample: background, frame and the contact's photo.
// The text and its icon are made anew and start blank, so the caller has to fill them.
Object* ArmarGloboRecibido(Object* padre, const Object& muestra) {
  Object* g = GloboRecibido(padre, muestra.name() + "-copia", SpriteDe(&muestra), SpriteDe(muestra.Find("Foto/marco")),
                            SpriteDe(muestra.FindChild("Foto")));
  // Rt takes a mutable Object, hence the cast; the sample serves only as the source of the rect.
  CopiarRect(Rt(*g), Rt(const_cast<Object&>(muestra)));
  return g;
}

// Carries over the background and the rect but not the sticker, which starts empty in the copy
// whatever the sample shows.
Object* ArmarGloboEnviado(Object* padre, const Object& muestra) {
  Object* g = GloboEnviado(padre, muestra.name() + "-copia", SpriteDe(&muestra));
  CopiarRect(Rt(*g), Rt(const_cast<Object&>(muestra)));
  return g;
}

// A contact row: its background, round photo with frame, name, preview with icon and badge.
Object* CrearFila(Object* padre, std::string nombre, const Sprite& fondo, const Sprite& marco, const Sprite& aviso,
                  bool conAviso) {
  Object* f = Nuevo(std::move(nombre), padre);
  auto* img = f->AddComponent<platform::Image>();
  img->SetSprite(fondo);
  // Slicing needs a border: with one, the corners keep their size while the row stretches to the
  // list's width; a sprite without one stays a plain image.
  if (fondo.hasBorder()) img->SetType(platform::Image::Type::Sliced);
  // The list's VerticalLayoutGroup controls the size of its children, so the height has to be
  // given as a preference; a size set on the rect would be overwritten.
  f->AddComponent<platform::LayoutElement>()->SetPreferredHeight(AltoFila);
  f->AddComponent<platform::Button>();

  platform::Image* foto = Foto(f, "foto", 180, marco);
  RectTransform& rf = foto->rectTransform();
  rf.SetAnchors({0, 0.5f}, {0, 0.5f});
  rf.SetPivot({0, 0.5f});
  rf.SetAnchoredPosition({50, 0});

  platform::Text* nombreFila = Texto("nombre", f, 60, platform::TextAlignment::BottomLeft());
  RectTransform& rn = nombreFila->rectTransform();
  // The name takes the upper half of the row and the preview the lower. Their left edge at 280
  // clears the photo, which covers 50 to 230, and their right edge at -180 clears the badge, which
  // covers -140 to -60.
  rn.SetAnchors({0, 0.5f}, {1, 1});
  rn.SetOffsetMin({280, 0});
  rn.SetOffsetMax({-180, -30});
  platform::Text* mensaje = Texto("mensaje", f, 46, platform::TextAlignment::TopLeft(), Gris);
  mensaje->SetOverflow(platform::TextOverflow::Ellipsis);
  RectTransform& rm = mensaje->rectTransform();
  rm.SetAnchors({0, 0}, {1, 0.5f});
  rm.SetOffsetMin({280, 20});
  rm.SetOffsetMax({-180, -12});
  ConIcono(mensaje);

  platform::Image* badge = Img("aviso", f, aviso);
  badge->SetPreserveAspect(true);
  RectTransform& ra = badge->rectTransform();
  ra.SetAnchors({1, 0.5f}, {1, 0.5f});
  // The centred pivot keeps a badge on the same spot when it is given another size.
  ra.SetPivot({0.5f, 0.5f});
  ra.SetAnchoredPosition({-100, 0});
  ra.SetSizeDelta({80, 80});
  // The badge object is made in any case and merely switched off, so a lookup of "aviso" finds it
  // in rows without a notice as well.
  badge->object().SetActive(conAviso);
  return f;
}

Object* ArmarFilaContacto(Object* padre, const Object& fila) {
  // The copy follows the badge's own switch, not whether it is visible at the moment, so the
  // result is the same while a parent is inactive. A row without the child counts as having no
  // badge.
  const Object* aviso = fila.FindChild("aviso");
  Object* f = CrearFila(padre, fila.name() + "-copia", SpriteDe(&fila), SpriteDe(fila.Find("foto/marco")),
                        SpriteDe(aviso), aviso && aviso->activeSelf());
  // The copy begins with the sample row's picture, while its name and preview start blank; the
  // contact's own data must be put in by the caller.
  if (auto* foto = ContactosChat::Hijo<platform::Image>(f, "foto")) foto->SetSprite(SpriteDe(fila.FindChild("foto")));
  return f;
}

// ---------------------------------------------------------------- data

std::vector<ContactosChat::Contacto> LeerContactos(std::string_view texto) {
  // Entries are taken in the record's order. Each story is an array of messages, so "historias" of
  // [[a, b], [c]] becomes two stories, with two messages and one.
  std::vector<ContactosChat::Contacto> lista;
  auto json = platform::ParseJson(texto);
  // Text that doesn't parse gives an empty list, the same result as a record with no contacts.
  if (!json) return lista;
  const platform::Json contactos = json->Get("contactos");
  for (std::size_t i = 0; i < contactos.Size(); ++i) {
    const platform::Json c = contactos.At(i);
    ContactosChat::Contacto k;
    const platform::Json n = c.Get("nombre");
    k.nombreEspanol = n.Get("es").AsString();
    k.nombreIngles = n.Get("en").AsString();
    k.nombrePortugues = n.Get("pt").AsString();
    k.primero = c.Get("primero").AsBool();
    // The name is checked before the folder is put in front of it; otherwise a contact without a
    // photo would ask for the bare path "chat/fotos/".
    if (const std::string foto = c.Get("foto").AsString(); !foto.empty()) k.imagen = SpriteSiHay("chat/fotos/" + foto);
    if (const std::string spine = c.Get("personaje").AsString(); !spine.empty() && Resources::Exists(spine))
      k.spine = platform::SkeletonData::Load(spine);
    // The sound is given in the record as a full path, unlike photos and icons, which are bare
    // names that get their folder here.
    k.sonido = Clip(c.Get("sonido").AsString());
    const platform::Json historias = c.Get("historias");
    for (std::size_t h = 0; h < historias.Size(); ++h) {
      HistoriaChat historia;
      const platform::Json mensajes = historias.At(h);
      for (std::size_t m = 0; m < mensajes.Size(); ++m) {
        const platform::Json j = mensajes.At(m);
        MensajeChat msj{j.Get("es").AsString(), j.Get("en").AsString(), j.Get("pt").AsString(), {}};
        if (const std::string icono = j.Get("icono").AsString(); !icono.empty())
          msj.icono = SpriteSiHay("chat/iconos/" + icono);
        historia.mensajes.push_back(std::move(msj));
      }
      k.historias.push_back(std::move(historia));
    }
    lista.push_back(std::move(k));
  }
  return lista;
}

// ---------------------------------------------------------------- the scene

void ConstruirEscena() {
  // Construir runs even when the record is absent, so the scene still opens, with an empty list
  // and a way home.
  Construir(Resources::Exists(DatoContactos) ? LeerContactos(Resources::LoadData(DatoContactos).value_or(""))
                                             : std::vector<ContactosChat::Contacto>{});
}

ContactosChat* Construir(std::vector<ContactosChat::Contacto> datos) {
  // Built inactive so every field is in place before the components wake.
  Object* raiz = Object::Create(std::string(Escenas::Chat));
  raiz->SetActive(false);
  Object* zona = UI::ArmarLienzo(raiz, Pieza("fondo"), {0.96f, 0.95f, 1, 1});
  const Sprite marco = Pieza("marco-foto");

  // ---- the conversation ----
  Object* pantalla = Nuevo("Conversacion", zona);
  Estirar(Rt(*pantalla));
  // Added now because AcomodarChat and the list need the pointer, but its fields are filled
  // further down, once the objects they refer to exist. That order relies on the root being
  // inactive.
  auto* chat = pantalla->AddComponent<ChatEmojis>();
  Object* cabecera = &Img("Cabecera", pantalla, Pieza("barra"))->object();
  Franja(Rt(*cabecera), Banner, AltoCabecera);
  platform::Image* fotoPerfil = Foto(cabecera, "FotoPerfil", 200, marco);
  RectTransform& rfp = fotoPerfil->rectTransform();
  rfp.SetAnchors({0, 0.5f}, {0, 0.5f});
  rfp.SetPivot({0, 0.5f});
  rfp.SetAnchoredPosition({LadoBoton + 80, 0});
  platform::Text* nombre = Texto("Nombre", cabecera, 66, platform::TextAlignment::BottomLeft());
  nombre->SetWrap(false);
  RectTransform& rn = nombre->rectTransform();
  rn.SetAnchors({0, 0.5f}, {0, 0.5f});
  rn.SetPivot({0, 0});
  rn.SetSizeDelta({600, 100});
  // 190 + 320 = 510 leaves 40 units after the profile photo, which covers 270 to 470. The status
  // line below uses the same x so that both texts line up.
  rn.SetAnchoredPosition({LadoBoton + 320, 0});
  platform::Image* pata = Img("Pata", cabecera, Pieza("pata"));
  pata->SetPreserveAspect(true);
  RectTransform& rp = pata->rectTransform();
  rp.SetAnchors({0, 0.5f}, {0, 0.5f});
  rp.SetPivot({0.5f, 0});
  rp.SetSizeDelta({60, 60});
  rp.SetAnchoredPosition({LadoBoton + 320, 20});
  platform::Text* estado = Texto("Estado", cabecera, 44, platform::TextAlignment::TopLeft(), {0.2f, 0.62f, 0.35f, 1});
  RectTransform& re = estado->rectTransform();
  re.SetAnchors({0, 0.5f}, {0, 0.5f});
  re.SetPivot({0, 1});
  re.SetSizeDelta({600, 70});
  re.SetAnchoredPosition({LadoBoton + 320, -6});

  Object* area = Nuevo("Area", pantalla);
  // The area ends above the menu and its dividing line and begins under the header; together with
  // the mask below, this keeps bubbles from being drawn over either.
  Estirar(Rt(*area), {0, AcomodarChat::MenuNormal + AcomodarChat::Linea}, {0, -Banner - AltoCabecera});
  area->AddComponent<platform::RectMask2D>();
  Object* conversacion = Nuevo("Globos", area);
  Estirar(Rt(*conversacion));

  Object* recibido = GloboRecibido(conversacion, "GloboRecibido", Pieza("globo-blanco"), marco, {});
  RectTransform& rr = Rt(*recibido);
  // Bubbles hang from the bottom centre, so their y counts upwards from the area's lower edge. The
  // sent sample uses the same anchors, and only x sets the two sides apart: -80 and 380.
  rr.SetAnchors({0.5f, 0}, {0.5f, 0});
  rr.SetSizeDelta({760, 250});
  rr.SetAnchoredPosition({-80, 0});
  Object* enviado = GloboEnviado(conversacion, "GloboEnviado", Pieza("globo-azul"));
  RectTransform& rs = Rt(*enviado);
  rs.SetAnchors({0.5f, 0}, {0.5f, 0});
  rs.SetSizeDelta({280, 250});
  rs.SetAnchoredPosition({380, 0});

  platform::Image* linea = Img("Linea", pantalla, Pieza("linea"), {0.82f, 0.8f, 0.92f, 1});
  RectTransform& rl = linea->rectTransform();
  rl.SetAnchors({0, 0}, {1, 0});
  rl.SetSizeDelta({0, AcomodarChat::Linea});
  // The centre goes half a thickness above the menu, so the line rests on the menu's top edge and
  // fills the gap left under Area.
  rl.SetAnchoredPosition({0, AcomodarChat::MenuNormal + AcomodarChat::Linea / 2});
  platform::Image* menu = Img("Menu", pantalla, Pieza("menu"), {1, 1, 1, 1});
  RectTransform& rmn = menu->rectTransform();
  rmn.SetAnchors({0, 0}, {1, 0});
  rmn.SetPivot({0.5f, 0});
  rmn.SetSizeDelta({0, AcomodarChat::MenuNormal});
  rmn.SetAnchoredPosition({0, 0});
  // Row 0 takes the menu's upper half and row 1 the lower, so the table reads from left to right
  // and from top to bottom.
  for (int fila = 0; fila < 2; ++fila) {
    Object* f = Nuevo("Fila-" + std::to_string(fila + 1), &menu->object());
    RectTransform& rf = Rt(*f);
    rf.SetAnchors({0, fila == 0 ? 0.5f : 0}, {1, fila == 0 ? 1 : 0.5f});
    rf.SetOffsetMin({30, 10});
    rf.SetOffsetMax({-30, -10});
    auto* h = f->AddComponent<platform::HorizontalLayoutGroup>();
    h->SetChildControlSize(true, true);
    h->SetChildForceExpand(true, true);
    h->SetSpacing(20);
    for (int k = 0; k < 6; ++k) {
      // Row 1, place 2 is index 8, "1f984". Two rows of six must match the table's twelve entries:
      // with fewer entries this would read past its end, and further ones would not be shown.
      const std::string_view codigo = Stickers[fila * 6 + k];
      platform::Image* s = Img(std::string(codigo), f, SpriteSiHay("chat/stickers/" + std::string(codigo)));
      s->SetRaycastTarget(true);
      s->SetPreserveAspect(true);
      s->object().AddComponent<UI::BotonRebote>();
      s->object().AddComponent<platform::Button>();
      // The component is added only when the sticker has a clip of its own, so wherever it exists
      // its sound is set.
      if (platform::SharedClip propio = Clip("chat/sonidos/sticker-" + std::string(codigo)))
        s->object().AddComponent<SonidoSticker>()->sonido = std::move(propio);
    }
  }
  pantalla->AddComponent<AcomodarChat>()->Conectar(&menu->object(), area, &linea->object(), chat);

  chat->conversacion = conversacion;
  chat->globoRecibido = recibido;
  chat->globoEnviado = enviado;
  chat->armarRecibido = ArmarGloboRecibido;
  chat->armarEnviado = ArmarGloboEnviado;
  chat->menu = &menu->object();
  chat->fotoPerfil = fotoPerfil;
  // This is the sample bubble's photo. ArmarGloboRecibido reads its sprite back, so a picture set
  // through this pointer also reaches the bubbles copied later.
  chat->fotoEnGlobo = ContactosChat::Hijo<platform::Image>(recibido, "Foto");
  chat->textoNombre = nombre;
  chat->pataNombre = &pata->object();
  chat->textoEstado = estado;
  // Two sources let an effect and a voice sound together without one replacing the other's clip.
  // Play on wake is off so that activating the root starts neither.
  auto fuente = [pantalla] {
    auto* a = pantalla->AddComponent<platform::AudioSource>();
    a->SetPlayOnWake(false);
    return a;
  };
  chat->audioFuente = fuente();
  chat->vozFuente = fuente();
  chat->sonidoRecibir = Clip("chat/sonidos/recibir");
  chat->sonidoEnviar = Clip("chat/sonidos/enviar");

  // ---- the list ----
  Object* lista = Nuevo("Lista", zona);
  Estirar(Rt(*lista));
  auto* contactos = lista->AddComponent<ContactosChat>();
  platform::Image* barra = Img("Barra", lista, Pieza("barra"));
  Franja(barra->rectTransform(), Banner, AltoCabecera);
  platform::Text* titulo = Texto("Titulo", &barra->object(), 100, platform::TextAlignment::Left());
  Estirar(titulo->rectTransform(), {LadoBoton + 90, 0}, {-40, 0});
  // Without its art the box is a plain rectangle, so it gets a grey tint to stand out; with art,
  // white leaves the sprite's colours unchanged.
  platform::Image* buscador = Img("Buscador", lista, Pieza("buscador"),
                                  Pieza("buscador") ? platform::Color::White() : platform::Color{0.9f, 0.9f, 0.95f, 1});
  // Starts at 275 + 300 + 30 = 605 and ends at 735; the scrolling view below begins at 775, which
  // leaves a gap of 40.
  Franja(buscador->rectTransform(), Banner + AltoCabecera + 30, 130, 50, 50);
  platform::Text* placeholder = Texto("Texto", &buscador->object(), 50, platform::TextAlignment::Left(), Gris);
  Estirar(placeholder->rectTransform(), {130, 0}, {-40, 0});

  Object* vista = Nuevo("Vista", lista);
  Estirar(Rt(*vista), {0, 0}, {0, -(Banner + AltoCabecera + 200)});
  vista->AddComponent<platform::RectMask2D>();
  vista->AddComponent<platform::Image>()->SetColor({1, 1, 1, 0});  // the whole viewport takes drags
  Object* contenido = Nuevo("Contenido", vista);
  RectTransform& rc = Rt(*contenido);
  // Pinned to the top edge with a top pivot, so the content grows downwards as rows are added and
  // the first row stays where it is.
  rc.SetAnchors({0, 1}, {1, 1});
  rc.SetPivot({0.5f, 1});
  rc.SetSizeDelta({0, 0});
  auto* v = contenido->AddComponent<platform::VerticalLayoutGroup>();
  v->SetChildControlSize(true, true);
  v->SetChildForceExpand(true, false);
  v->SetSpacing(6);
  // The height follows from the rows: four of them give 4 * 250 + 3 * 6 = 1018, and the scroll
  // range depends on it.
  contenido->AddComponent<platform::ContentSizeFitter>()->SetVerticalFit(
      platform::ContentSizeFitter::FitMode::PreferredSize);
  auto* scroll = vista->AddComponent<platform::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->movementType = platform::ScrollRect::MovementType::Elastic;
  scroll->SetViewport(&Rt(*vista));
  scroll->SetContent(&rc);
  vista->AddComponent<RecorridoInicial>();

  // The first row is built here; the others like it, by the list.
  contactos->contactos = std::move(datos);
  if (!contactos->contactos.empty()) {
    // A reference into the list's own vector, so the pointers below land in the stored contact.
    // Nothing may grow the vector while it is in use.
    ContactosChat::Contacto& c = contactos->contactos.front();
    Object* primera = CrearFila(contenido, ContactosChat::NombreFila(c.nombreIngles), Pieza("fila"), marco, {}, false);
    // These names must match the ones CrearFila gives to the row's children.
    c.boton = primera->GetComponent<platform::Button>();
    c.foto = ContactosChat::Hijo<platform::Image>(primera, "foto");
    c.foto->SetSprite(c.imagen);
    c.textoNombre = ContactosChat::Hijo<platform::Text>(primera, "nombre");
    c.textoMensaje = ContactosChat::Hijo<platform::Text>(primera, "mensaje");
    c.aviso = ContactosChat::Hijo<platform::Image>(primera, "aviso");
  }
  for (int i = 1; i <= 4; ++i)
    if (Sprite s = Pieza("aviso-" + std::to_string(i))) {
      // avisos and medidasAviso grow together, so one index serves both. A missing sprite is
      // skipped and later ones move up: without "aviso-2", "aviso-3" takes index 1.
      contactos->avisos.push_back(s);
      // Pixels are converted to canvas units at 100 per sprite unit: a sprite 160 pixels wide with
      // 200 pixels per unit measures 80.
      contactos->medidasAviso.push_back(Vec2{s.rect().width, s.rect().height} * (100.0f / s.pixelsPerUnit()));
    }
  contactos->titulo = titulo;
  contactos->textoBuscador = placeholder;
  contactos->pantallaChat = pantalla;
  contactos->chat = chat;
  contactos->armarFila = ArmarFilaContacto;

  // Casa and Regresar occupy the same spot, so they must not be shown together; the list gets
  // pointers to both.
  contactos->botonCasa = Boton("Casa", zona, SpriteSiHay("juegos/comun/casita"), {0, 1}, {40, -Banner - 55}, LadoBoton);
  contactos->botonRegresar =
      Boton("Regresar", zona, SpriteSiHay("juegos/comun/regresar"), {0, 1}, {40, -Banner - 55}, LadoBoton);
  contactos->botonCasa->object().AddComponent<SacudidaAleatoria>();

  EscenaMinijuego::Crear(contactos->botonCasa.Get());
  raiz->SetActive(true);
  return contactos;
}

}  // namespace Fenlora::Chat
