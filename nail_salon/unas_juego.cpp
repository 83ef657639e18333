/*
 * Keeps one current screen and sends every change through Mostrar, which switches the screens'
 * objects and the buttons and restarts the idle count. The methods that open a screen call Mostrar
 * first and start the screen's own work afterwards, so its object is already switched on. The
 * designs are created on waking, before the first frame starts the hand, and are released together
 * with the brush at the end. Each frame adds to the idle time until a press clears it or the
 * current screen is asked for a hint.
 */
#include "nail_salon/unas_juego.h"

#include "nail_salon/manita_guia.h"
#include "nail_salon/mano_unas.h"
#include "nail_salon/pincel_una.h"
#include "nail_salon/pintar_una.h"
#include "nail_salon/sonidos_unas.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "shell/ads/anuncios.h"
#include "shell/core/musica_del_menu.h"
#include "shell/core/musica_global.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/ventana_borrar.h"

namespace Fenlora::Unas {

using platform::Tweens;

namespace {

// The scene's back handler; it knows its controller so that only its own handler is cleared.
struct ManejadorAtras {
  platform::Ref<UnasJuego> juego;
  bool operator()() const {
    UnasJuego* j = juego.Get();
    return j && j->Atras();
  }
};

void Activar(const platform::Ref<platform::Object>& o, bool si) {
  if (platform::Object* x = o.Get()) x->SetActive(si);
}

}  // namespace

void UnasJuego::OnWake() {
  PincelUna::Iniciar(pincel);
  disenos_.clear();
  for (int i = 0; i < NumeroDeDisenos; ++i) disenos_.push_back(std::make_shared<DisenoUna>());
}

void UnasJuego::OnFirstFrame() {
  if (musica) {
    auto* f = object().AddComponent<platform::AudioSource>();
    f->SetPlayOnWake(false);
    f->SetClip(musica);
    f->SetLoop(true);
    f->SetVolume(MusicaVolumen);
    MusicaGlobal::Registrar(f);
    f->Play();
    fuenteMusica_ = f;
  } else {
    Main::MusicaDelMenu::Poner(&object());
  }
  if (EscenaMinijuego* escena = EscenaMinijuego::Actual()) {
    escena->AlAtras = ManejadorAtras{this};
    // A back button already set on the scene is kept; the home button only fills the gap.
    if (!escena->regresar) escena->regresar = botonCasa;
  }
  if (platform::Button* b = botonRegresar.Get()) b->onClick().AddListener([this] { (void)Atras(); });
  if (platform::Button* b = botonSiguiente.Get())
    b->onClick().AddListener([this] {
      SonidosUnas::Tocar("siguiente", 1, 1);
      // The screen is read at the click, so one listener serves both the photo and the hand.
      if (actual_ == Pantalla::Foto)
        AbrirAlbum();
      else if (ManoUnas* m = mano.Get())
        m->PulsarSiguiente();
    });
  // The hand is started before the first Mostrar, which asks it whether Next may show.
  if (ManoUnas* m = mano.Get()) m->Iniciar();
  // The salon opens on the album only if it has a screen and a photo to show; otherwise it opens
  // on the hand.
  if (fotos.hayFotos && fotos.hayFotos() && fotos.album.Get()) {
    Mostrar(Pantalla::Album);
    if (fotos.abrirAlbum) fotos.abrirAlbum();
  } else {
    Mostrar(Pantalla::Mano);
  }
}

void UnasJuego::OnDestroy() {
  if (EscenaMinijuego* escena = EscenaMinijuego::Actual()) {
    const ManejadorAtras* m = escena->AlAtras.target<ManejadorAtras>();
    // target gives null when the stored handler is of another type, and the comparison spares a
    // handler that another controller has installed.
    if (m && m->juego == platform::Ref<UnasJuego>(this)) escena->AlAtras = nullptr;
  }
  // The pulse begun in MostrarSiguiente repeats without end, so it has to be stopped here.
  if (platform::Button* b = botonSiguiente.Get()) Tweens::Kill(&b->transform());
  // A view can still share a design after this list is gone, so Liberar is called outright instead
  // of waiting for the last owner.
  for (const Diseno& d : disenos_) d->Liberar();
  PincelUna::Liberar();
}

void UnasJuego::Mostrar(Pantalla p) {
  // Set first, because ActualizarSiguiente below decides from it.
  actual_ = p;
  if (ManoUnas* m = mano.Get()) m->object().SetActive(p == Pantalla::Mano);
  if (PintarUna* u = pintar.Get()) u->object().SetActive(p == Pantalla::Una);
  Activar(fotos.foto, p == Pantalla::Foto);
  Activar(fotos.album, p == Pantalla::Album);
  if (platform::Button* b = botonCasa.Get()) b->object().SetActive(p != Pantalla::Una);
  if (platform::Button* b = botonRegresar.Get()) b->object().SetActive(p == Pantalla::Una);
  ActualizarSiguiente();
  Actividad();
}

void UnasJuego::ActualizarSiguiente() {
  platform::Button* b = botonSiguiente.Get();
  if (!b) return;
  bool ver = false;
  if (actual_ == Pantalla::Mano) {
    const ManoUnas* m = mano.Get();
    ver = m && m->PuedeSeguir();
  } else if (actual_ == Pantalla::Foto) {
    // Next stays hidden while a photo is being taken; without a tomando function it shows at once.
    ver = !(fotos.tomando && fotos.tomando());
  }
  b->object().SetActive(ver);
}

void UnasJuego::MostrarSiguiente(bool listo) {
  ActualizarSiguiente();
  platform::Button* b = botonSiguiente.Get();
  if (!b) return;
  platform::Transform& t = b->transform();
  // A pulse still running would overwrite the resting scale set next. With listo false the button
  // then simply stays at that scale.
  Tweens::Kill(&t);
  t.SetLocalScale(EscalaSiguiente);
  if (!listo) return;
  platform::Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Scale(t, 1.25f, 0.35f).SetEase(platform::Ease::OutBack))
      .AppendCallback([ref = platform::Ref<platform::Button>(b)] {
        platform::Button* x = ref.Get();
        if (!x) return;
        // The easing overshoots before it settles, so the exact value is set here and the pulse
        // swings between 1.25 and 1.1, half a second each way.
        x->transform().SetLocalScale({1.25f, 1.25f, 1});
        Tweens::Scale(x->transform(), 1.1f, 0.5f)
            .SetEase(platform::Ease::InOutSine)
            .SetLoops(-1, platform::LoopKind::Yoyo)
            .SetRealTime();
      });
  s.SetRealTime().SetTarget(&t);
}

void UnasJuego::AbrirUna(int numero) {
  Mostrar(Pantalla::Una);
  if (PintarUna* u = pintar.Get()) u->Abrir(numero);
}

void UnasJuego::AbrirFoto() {
  // Without a photo screen there is no photo: the child goes on with a fresh hand.
  if (!fotos.foto.Get() || !fotos.abrirFoto) {
    OtraVez();
    return;
  }
  Mostrar(Pantalla::Foto);
  fotos.abrirFoto(true);
  MostrarSiguiente(false);
  Tweens::DelayedCall(PausaFoto, [ref = platform::Ref<UnasJuego>(this)] {
    // The child may leave within the 2.5 s; the screen is checked again so that the pause does not
    // land on another one.
    if (UnasJuego* j = ref.Get(); j && j->actual_ == Pantalla::Foto) Anuncios::Pausa();
  }).SetLink(&object());
}

void UnasJuego::FotoGuardada() {
  // A save can finish after the child has moved on; then Next is left as the new screen set it.
  if (actual_ == Pantalla::Foto) MostrarSiguiente(true);
}

void UnasJuego::AbrirAlbum() {
  if (!fotos.album.Get()) return;
  if (actual_ == Pantalla::Foto && fotos.cerrarFoto) fotos.cerrarFoto();
  Mostrar(Pantalla::Album);
  if (fotos.abrirAlbum) fotos.abrirAlbum();
  SonidosUnas::Tocar("album-abrir", 1, 1);
}

void UnasJuego::NuevaMano() {
  if (fotos.cerrarAlbum) fotos.cerrarAlbum();
  Mostrar(Pantalla::Mano);
  if (ManoUnas* m = mano.Get()) m->Reiniciar();
  // Mostrar judged Next by the hand before its restart, so the button is worked out again.
  ActualizarSiguiente();
}

void UnasJuego::OtraVez() {
  if (fotos.cerrarFoto && fotos.foto.Get()) fotos.cerrarFoto();
  Mostrar(Pantalla::Mano);
  if (ManoUnas* m = mano.Get()) m->Reiniciar();
  ActualizarSiguiente();
}

void UnasJuego::SaltarAPintar() {
  if (actual_ != Pantalla::Mano) Mostrar(Pantalla::Mano);
  if (ManoUnas* m = mano.Get()) m->SaltarAPintar();
}

bool UnasJuego::Atras() {
  switch (actual_) {
    case Pantalla::Una:
      Mostrar(Pantalla::Mano);
      // The hand checks its readiness again after the painting, and only then can Next be updated
      // from it.
      if (ManoUnas* m = mano.Get()) m->RevisarListo();
      ActualizarSiguiente();
      PausaSiPintoDos();
      return true;
    case Pantalla::Album:
      // The delete window goes first, so one press closes one layer: the window, then the photo
      // viewer at the next press.
      if (UI::VentanaBorrar::Abierta()) {
        (void)UI::VentanaBorrar::CerrarAbierta();
        return true;
      }
      return fotos.cerrarVisor ? fotos.cerrarVisor() : false;
    default: return false;
  }
}

void UnasJuego::PausaSiPintoDos() {
  int n = 0;
  for (const Diseno& d : disenos_) n += d->HayAlgo();
  // Each design with something on it adds one: a single decorated nail gives 1 and no pause, a
  // second gives 2 and asks for one.
  if (n > 1) Anuncios::Pausa();
}

void UnasJuego::Actividad() {
  inactivo_ = 0;
  if (ManitaGuia* m = manita.Get(); m && m->Visible()) m->Ocultar();
}

void UnasJuego::SenalarSiguiente(ManitaGuia* m) {
  platform::Button* b = botonSiguiente.Get();
  if (m && b && b->object().activeInHierarchy()) m->Tocar(b->transform().position());
}

void UnasJuego::OnUpdate() {
  const auto& toques = platform::Input::Touches();
  if (platform::Input::MousePressedThisFrame() ||
      (!toques.empty() && toques.front().phase == platform::TouchPhase::Began))
    Actividad();
  inactivo_ += platform::Time::UnscaledDeltaTime();
  // The small margin absorbs rounding in the summed frame times: 4.9999995 already counts as 5.
  if (inactivo_ + 1e-6f < segundosParaLaPista) return;
  // Cleared even when no hint can be shown, so the next try comes a full interval later.
  inactivo_ = 0;
  ManitaGuia* m = manita.Get();
  if (!m || m->Visible()) return;
  if (actual_ == Pantalla::Una) {
    if (PintarUna* u = pintar.Get()) u->Pista(m);
  } else if (actual_ == Pantalla::Mano) {
    if (ManoUnas* h = mano.Get()) h->Pista(m);
  }
}

}  // namespace Fenlora::Unas
