// The ad layer's registration: called once from the table in app/boot.cpp, after the ads SDK's
// install (platform::InstallAds), so the SDK's reset runs before the layer's.
#pragma once

namespace Fenlora::Publicidad {

// Registers the engine-start hooks of Anuncios (reset, the quitting handler and the scene-loaded
// hook that copies the unit ids of the app record), AdmobManager and ShowInterstitialOnInit.
// Call before Engine::Start.
void Registrar();

}  // namespace Fenlora::Publicidad
