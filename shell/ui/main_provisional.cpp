/*
 * Builds a small scene from code: a full-screen canvas holds a gradient background and a panel
 * fitted to the safe area, and that panel holds the title and the button. The background hangs
 * from the canvas itself, so it also fills the strips outside the safe area. Both captions go
 * through one helper that stretches a translated text over its parent, so the parent's rectangle
 * alone decides where the words appear.
 */
#include "shell/ui/main_provisional.h"

#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "shell/ui/boton_rebote.h"
#include "shell/ui/formas_una.h"
#include "shell/ui/safe_area_fitter.h"
#include "shell/ui/sonido_boton.h"
#include "shell/ui/texto_traducido.h"
#include "shell/ui/ui_vertical_gradient.h"

namespace Fenlora::UI {
namespace {

// Anchors at opposite corners with zero offsets make the object match its parent's rectangle and
// follow it when that changes size.
platform::RectTransform& Estirado(platform::Object& obj) {
  platform::RectTransform& rt = platform::EnsureRectTransform(obj);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
  return rt;
}

TextoTraducido* Texto(platform::Object* padre, const char* nombre, const char* es, const char* en, const char* pt,
                      float tamano, platform::Color color) {
  platform::Object* obj = platform::CreateUiObject(nombre, padre);
  Estirado(*obj);
  auto* texto = obj->AddComponent<TextoTraducido>();
  texto->es = es;
  texto->en = en;
  texto->pt = pt;
  // Not added here by hand: TextoTraducido lists Text as a required component, so it already
  // exists on the object.
  platform::Text* t = obj->GetComponent<platform::Text>();
  t->SetFontSize(tamano);
  t->SetAlignment(platform::TextAlignment::Center());
  t->SetWrap(false);
  t->SetColor(color);
  texto->Pintar();  // also right when built outside a scene builder, where it enabled before the texts were set
  return texto;
}

}  // namespace

void ConstruirMainProvisional() {
  platform::Canvas* lienzo = platform::Canvas::Create({.name = "Lienzo", .referenceResolution = {1242, 2688}});
  platform::Object* raiz = &lienzo->object();

  platform::Object* fondo = platform::CreateUiObject("Fondo", raiz);
  Estirado(*fondo);
  fondo->AddComponent<platform::Image>()->SetRaycastTarget(false);
  // The image has no sprite and is plain white, so multiplying by its vertex colours leaves the
  // gradient's own two colours unchanged.
  fondo->AddComponent<UIVerticalGradient>();

  platform::Object* zona = platform::CreateUiObject("ZonaSegura", raiz);
  zona->AddComponent<SafeAreaFitter>();

  platform::Object* titulo = platform::CreateUiObject("Titulo", zona);
  platform::RectTransform& rtTitulo = platform::EnsureRectTransform(*titulo);
  // With zero offsets the title fills the band from 60% to 80% of the safe area's height, at full
  // width.
  rtTitulo.SetAnchors({0, 0.6f}, {1, 0.8f});
  rtTitulo.SetOffsetMin({0, 0});
  rtTitulo.SetOffsetMax({0, 0});
  Texto(titulo, "Texto", "¡Hola!", "Hello!", "Olá!", 180, platform::Color::White());

  platform::Object* boton = platform::CreateUiObject("Boton", zona);
  platform::RectTransform& rtBoton = platform::EnsureRectTransform(*boton);
  // Both anchors are the same point, so the size delta below is the button's whole size, 640 by
  // 240, whatever the panel measures.
  rtBoton.SetAnchors({0.5f, 0.4f}, {0.5f, 0.4f});
  rtBoton.SetSizeDelta({640, 240});
  auto* imagen = boton->AddComponent<platform::Image>();
  imagen->SetSprite(Unas::FormasUna::Redondo());
  imagen->SetType(platform::Image::Type::Sliced);
  imagen->SetPixelsPerUnitMultiplier(Unas::FormasUna::Multiplicador(120));
  boton->AddComponent<BotonRebote>();
  boton->AddComponent<platform::Button>()->onClick().AddListener([] { SonidoBoton::Tocar(); });
  Texto(boton, "Etiqueta", "Tocar", "Tap", "Tocar", 110, platform::Color{0.18f, 0.21f, 0.4f, 1});
}

}  // namespace Fenlora::UI
