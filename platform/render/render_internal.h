// Internals shared by the renderer's .cpp files. Not for use outside platform/render and
// platform/backend: it brings in the GL headers.
#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/io/png.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/render_target.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace platform::Detail {

// The one GL context the renderer works on. generation changes at every attach, so GL names
// made under an older context are never deleted under a newer one.
struct GlContext {
  bool attached = false;
  std::thread::id thread;    // the one thread GL calls are made on
  std::mutex registryMutex;  // textures may be made (not uploaded) on loader threads
  bool desktopGl = false;
  unsigned generation = 0;
  unsigned shareGroup = 0;  // RendererSetup::shareGroup of the attached context
  std::unordered_set<struct TextureData*> textures;
  std::unordered_set<struct RenderTargetData*> targets;
  std::unordered_set<struct ShaderData*> shaders;
};
GlContext& Context();
// True on the context's thread while attached: only then may GL be called.
bool CanUseGl();

// A PNG decoded bottom row first into RGBA bytes; no pixels when it could not be read. Decoded
// ahead, it may come already uploaded by the upload context (pixels dropped).
struct DecodedPng {
  std::optional<PngSize> size;
  std::unique_ptr<std::uint8_t[]> pixels;
  GLuint uploaded = 0;
  unsigned shareGroup = 0;  // of the context `uploaded` was made on
  int channels = 4;         // of `uploaded` (see TextureData::channels)
  std::uint8_t plain = 0;
};

// A second GL context sharing the renderer's objects, for the worker threads that decode
// textures ahead to upload them too, while the main thread goes on (the headless backend's, when
// started ahead). Any thread: each upload takes the context for itself, one at a time.
struct UploadContext {
  std::function<bool()> bind;  // makes it current on the calling thread
  std::function<void()> unbind;
  unsigned shareGroup = 0;  // the renderer's contexts of this group see what it makes
};
// A backend is making one: uploads wait for it rather than leave their pixels to the main thread.
// Every such call is followed by a SetUploadContext, with the context or without.
void ExpectUploadContext();
// Set by the backend once the context exists (or could not be made: nullopt), cleared (waiting
// for an upload under way) before it goes.
void SetUploadContext(std::optional<UploadContext> context);
// Any thread: uploads the decoded RGBA pixels (width x height) into a new texture of the upload
// context, dropping them; false, the pixels kept, when there is none or it fails.
bool UploadAhead(DecodedPng& decoded, int width, int height);
// Main thread: deletes a texture uploaded ahead that will not be used, if this context can see it.
void DropUploaded(DecodedPng& decoded);

struct TextureData {
  int width = 0, height = 0;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
  bool mipmaps = false;
  std::string name;
  GLuint id = 0;
  unsigned generation = 0;
  bool released = false;
  bool hasPending = false;                // `pending` holds pixels not yet on the GPU
  std::vector<Color32> pending;           // bottom row first
  bool renderTarget = false;              // colour of a render target: contents live only on the GPU
  std::string source;                     // a PNG file opened but not decoded yet (Texture::OpenPng)
  std::future<DecodedPng> ahead;          // `source` being decoded on a worker thread (Texture::DecodeAhead)
  bool opaque = false;                    // decoded from a PNG whose every alpha is 255, and not changed since
  int storedWidth = 0, storedHeight = 0;  // the GPU texture's size: smaller for a picture stored downscaled

  [[nodiscard]] bool downscaled() const { return storedWidth != width || storedHeight != height; }

  // One channel on the GPU (R8: the alpha) when every pixel's colour is `plain`, 0 or 255.
  bool alphaOnlyWhenPlain = false;  // TextureOptions::alphaOnlyWhenPlain
  int channels = 4;
  std::uint8_t plain = 0;

  TextureData();
  ~TextureData();
  TextureData(const TextureData&) = delete;
  TextureData& operator=(const TextureData&) = delete;
  // The GL name, creating or uploading as needed; 0 when it cannot exist. A texture without a
  // GL name yet is made from given (width x height pixels) when there is no file to decode.
  GLuint Ensure(const Color32* given = nullptr);
  // Decodes `source` into `pending` when it is still deferred; false (logged once, the texture
  // released) when the file cannot be decoded any more.
  bool Decode();
  // Decodes and forgets `source` (bottom row first, RGBA); null (logged, released) on failure.
  std::unique_ptr<std::uint8_t[]> DecodeSource();
  // `source`'s decoding (waiting for one ahead) checked and forgotten: its pixels, or its
  // texture when it was uploaded ahead where this context sees it and !wantPixels. Neither
  // (logged, released) on failure.
  DecodedPng TakeSource(bool wantPixels);
  void ApplyParameters();
  void FreeGl();
  // The GPU pixels read back as RGBA (bottom row first); empty without a GL name.
  [[nodiscard]] PixelBuffer ReadGpu() const;
};

// Shrinks an RGBA8 image (rows of width * 4 bytes) into toWidth x toHeight, each at most the
// source's, by an area filter; colours weighed by alpha unless the image is opaque (every alpha 255).
void AreaDownscale(const std::uint8_t* src, int width, int height, std::uint8_t* dst, int toWidth, int toHeight,
                   bool opaque);

// A texture's data with no pixels yet (none on the CPU, no GL name).
std::shared_ptr<TextureData> MakeTextureData(int width, int height, const TextureOptions& options);

struct RenderTargetData {
  Texture color;
  bool stencil = true;
  GLuint framebuffer = 0;
  GLuint depthStencil = 0;
  unsigned generation = 0;
  bool released = false;

  RenderTargetData();
  ~RenderTargetData();
  RenderTargetData(const RenderTargetData&) = delete;
  RenderTargetData& operator=(const RenderTargetData&) = delete;
  GLuint Ensure();
  void FreeGl();
};

struct ProgramInfo {
  GLuint program = 0;
  GLint projection = -1, mainTex = -1, mainTexSize = -1, alphaClip = -1;
  std::map<std::string, GLint, std::less<>> locations;  // material properties, looked up once
  std::uint64_t projectionVersion = 0;
  GLint Location(const std::string& name);
};

struct ShaderData {
  std::string name;
  std::vector<ShaderPassSource> sources;
  std::vector<ProgramInfo> programs;  // one per pass, built on first use
  unsigned generation = 0;
  bool failed = false;

  ShaderData();
  ~ShaderData();
  ShaderData(const ShaderData&) = delete;
  ShaderData& operator=(const ShaderData&) = delete;
  // Compiles every pass; false (logged once) on error.
  bool Ensure();
  // The program of a pass (clamped), or null when it does not compile.
  ProgramInfo* Program(int pass);
  void FreeGl();
};

// The default sprite shader without its alpha test, for draws that write no mask: a shader that
// never discards lets the driver treat an opaque draw as opaque. Same pixels.
ShaderData& UnclippedSpriteShader();

struct MaterialData {
  Shader shader;
  std::string name;
  std::map<std::string, MaterialValue, std::less<>> properties;
};

// Renderer hooks used by textures and targets.
void FlushIfUsing(const TextureData* texture);
void FlushIfUsing(const MaterialData* material);
void FlushPending();
// Reads pixels of a framebuffer (bottom row first); restores the current binding.
PixelBuffer ReadFramebuffer(GLuint framebuffer, int width, int height);
// Called by Renderer::Attach / Detach.
void CreateBuiltInShaders();
void DetachResources();
// The temporary pool's end-of-frame sweep.
void SweepTemporaryPool(std::uint64_t frame);
std::uint64_t RenderFrameNumber();

}  // namespace platform::Detail
