// The renderer: a stack of targets, one pending batch, and GL state applied per draw call.
//
// Every batch applies its whole GL state (framebuffer, viewport, program, textures, blend,
// scissor, stencil) when it is flushed, so code that touches GL between batches (texture
// uploads, target clears, read-backs) never leaves the renderer with stale cached state. The
// cost is a handful of cheap GL calls per draw call; draw calls are few by design.
#include <cstddef>
#include <cstdint>

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/render/render_internal.h"

namespace platform {
namespace Detail {

GlContext& Context() {
  static auto* context = new GlContext();
  return *context;
}

bool CanUseGl() {
  const GlContext& ctx = Context();
  return ctx.attached && ctx.thread == std::this_thread::get_id();
}

namespace {

// GL reads a byte offset into the bound buffer through a pointer argument.
const void* BufferOffset(std::uintptr_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): the GL API's form
}

static_assert(sizeof(Vertex) == 24, "Vertex layout is uploaded as is");

struct Batch {
  DrawState state;
  std::uint32_t firstIndex = 0, indexCount = 0;
};

struct TargetFrame {
  RenderTarget target;  // empty: the screen
  Mat4 projection;
  int width = 0, height = 0;
  int x = 0, y = 0;  // the frame's corner in its framebuffer (the screen's place in the window)
};

struct RendererState {
  RendererSetup setup;
  int screenWidth = 0, screenHeight = 0;
  int windowWidth = 0, windowHeight = 0;  // the framebuffer of the screen; the screen lies inside it
  int screenX = 0, screenY = 0;
  // What the window shows beside the screen: a small copy of a sprite, which holds nothing of the
  // sprite itself, so the picture's texture goes when its screen lets it go.
  RenderTarget backdropCopy;
  std::string backdropTexture;  // the texture and rectangle the copy was made from
  Rect backdropRect{};
  Sprite backdropPending;  // set, not copied yet
  int backdropFramesLeft = 0;
  RenderTarget offscreen;  // the screen, when the backend has no framebuffer of its own
  bool inFrame = false;
  std::vector<TargetFrame> stack;
  std::vector<Batch> batches;  // queued draws of the current target, sent at the next flush
  std::uint64_t flushCounter = 0;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  GLuint vao = 0, vbo = 0, ibo = 0;
  RenderStats current, last;
  std::uint64_t frameNumber = 0;
  GLsync framesInFlight[2] = {};  // fences of the last two headless frames, oldest first
  bool warnedNoTarget = false;
};

RendererState& S() {
  static auto* state = new RendererState();
  return *state;
}

GLuint ScreenFramebuffer() {
  auto& s = S();
  if (s.setup.offscreenScreen) return s.offscreen.NativeFramebuffer();
  return s.setup.screenFramebuffer;
}

GLuint FramebufferOf(const TargetFrame& f) { return f.target ? f.target.NativeFramebuffer() : ScreenFramebuffer(); }

Vec2 Transform(const Mat4& m, float x, float y) {
  const float cx = m.m[0][0] * x + m.m[1][0] * y + m.m[3][0];
  const float cy = m.m[0][1] * x + m.m[1][1] * y + m.m[3][1];
  const float cw = m.m[0][3] * x + m.m[1][3] * y + m.m[3][3];
  return cw != 0 ? Vec2{cx / cw, cy / cw} : Vec2{cx, cy};
}

// The scissor rectangle in framebuffer pixels; false when it is empty.
bool ScissorPixels(const TargetFrame& f, const Rect& r, GLint out[4]) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vec2 c :
       {Vec2{r.xMin(), r.yMin()}, Vec2{r.xMax(), r.yMin()}, Vec2{r.xMin(), r.yMax()}, Vec2{r.xMax(), r.yMax()}}) {
    const Vec2 ndc = Transform(f.projection, c.x, c.y);
    const float px = (ndc.x + 1) * 0.5f * static_cast<float>(f.width);
    const float py = (ndc.y + 1) * 0.5f * static_cast<float>(f.height);
    x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
  }
  const int ix0 = std::clamp(static_cast<int>(std::lround(x0)), 0, f.width);
  const int iy0 = std::clamp(static_cast<int>(std::lround(y0)), 0, f.height);
  const int ix1 = std::clamp(static_cast<int>(std::lround(x1)), 0, f.width);
  const int iy1 = std::clamp(static_cast<int>(std::lround(y1)), 0, f.height);
  out[0] = ix0 + f.x, out[1] = iy0 + f.y, out[2] = ix1 - ix0, out[3] = iy1 - iy0;
  return out[2] > 0 && out[3] > 0;
}

void ApplyBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  switch (mode) {
    case BlendMode::Alpha:
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Premultiplied:
      glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE); break;
    case BlendMode::Erase: glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Mask: glBlendFuncSeparate(GL_ZERO, GL_SRC_ALPHA, GL_ZERO, GL_SRC_ALPHA); break;
    case BlendMode::Opaque: break;
  }
}

void ApplyStencil(const ClipState& clip) {
  if (clip.stencilRef == 0 && clip.stencilOp == StencilOp::Keep) {
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0x00);
    return;
  }
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, std::clamp(clip.stencilRef, 0, 255), 0xFF);
  const GLenum pass = clip.stencilOp == StencilOp::Increment   ? GL_INCR
                      : clip.stencilOp == StencilOp::Decrement ? GL_DECR
                                                               : GL_KEEP;
  glStencilOp(GL_KEEP, GL_KEEP, pass);
  glStencilMask(clip.stencilOp == StencilOp::Keep ? 0x00 : 0xFF);
}

void BindFrame(const TargetFrame& f) {
  glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(f));
  glViewport(f.x, f.y, f.width, f.height);
}

void ResetBatch() {
  auto& s = S();
  s.batches.clear();
  s.vertices.clear();
  s.indices.clear();
}

// GL state already set during one flush, so consecutive batches only change what differs.
struct AppliedState {
  ProgramInfo* program = nullptr;
  GLuint mainTex = 0;
  const MaterialData* material = nullptr;
  bool first = true;
  BlendMode blend = BlendMode::Alpha;
  ClipState clip;
  float alphaClip = -2;
};

const Material& MaterialOf(const DrawState& st) {
  static const Material fallback = Material::DefaultSprite();
  return st.material ? st.material : fallback;
}

ProgramInfo* ProgramOf(const DrawState& st) {
  auto* shader = const_cast<ShaderData*>(MaterialOf(st).shader().data());
  if (shader == Shader::DefaultSprite().data() && st.clip.stencilOp == StencilOp::Keep)
    if (ProgramInfo* unclipped = UnclippedSpriteShader().Program(0)) return unclipped;
  ProgramInfo* program = shader ? shader->Program(st.pass) : nullptr;
  if (!program) program = const_cast<ShaderData*>(Shader::DefaultSprite().data())->Program(0);
  return program;
}

// Alpha blending of a fully opaque picture by the default sprite shader at full vertex alpha
// writes exactly what no blending writes; without it the driver skips reading the target and
// whatever the picture covers.
bool DrawsOpaque(const Batch& b, const Texture& tex, const ProgramInfo* program) {
  if (b.state.blend != BlendMode::Alpha || !tex.data() || !tex.data()->opaque || !b.state.clip.colorWrite) return false;
  if (program != UnclippedSpriteShader().Program(0)) return false;
  const auto& s = S();
  for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i)
    if (s.vertices[s.indices[i]].color.a != 255) return false;
  return true;
}

void DrawOne(const TargetFrame& f, const Batch& b, AppliedState& applied, std::uint64_t flushId) {
  auto& s = S();
  const DrawState& st = b.state;
  GLint scissor[4] = {0, 0, 0, 0};
  if (st.clip.scissor && !ScissorPixels(f, st.clip.scissorRect, scissor)) return;  // fully clipped
  ProgramInfo* program = ProgramOf(st);
  if (!program) return;
  const Texture& tex = st.texture ? st.texture : Texture::White();
  const GLuint texId = tex.NativeHandle();
  if (texId == 0) return;
  const Material& material = MaterialOf(st);

  const bool programChanged = program != applied.program;
  if (programChanged) {
    glUseProgram(program->program);
    applied.program = program;
    if (program->mainTex >= 0) glUniform1i(program->mainTex, 0);
  }
  if (program->projection >= 0 && program->projectionVersion != flushId) {
    glUniformMatrix4fv(program->projection, 1, GL_FALSE, f.projection.data());
    program->projectionVersion = flushId;
  }
  if (texId != applied.mainTex || programChanged) {
    glBindTexture(GL_TEXTURE_2D, texId);
    applied.mainTex = texId;
    if (program->mainTexSize >= 0) {
      const float w = static_cast<float>(tex.width()), h = static_cast<float>(tex.height());
      glUniform4f(program->mainTexSize, 1.0f / w, 1.0f / h, w, h);
    }
  }
  const float alphaClip = st.clip.stencilOp == StencilOp::Keep ? -1.0f : 0.001f;
  if (program->alphaClip >= 0 && (programChanged || alphaClip != applied.alphaClip))
    glUniform1f(program->alphaClip, alphaClip);
  applied.alphaClip = alphaClip;
  if (programChanged || material.data() != applied.material) {
    applied.material = material.data();
    int unit = 1;
    for (const auto& [name, value] : material.properties()) {
      const GLint loc = program->Location(name);
      if (loc < 0) continue;
      if (const float* v = std::get_if<float>(&value)) {
        glUniform1f(loc, *v);
      } else if (const Vec4* v4 = std::get_if<Vec4>(&value)) {
        glUniform4f(loc, v4->x, v4->y, v4->z, v4->w);
      } else if (const Texture* t = std::get_if<Texture>(&value)) {
        const GLuint id = *t && !t->released() ? t->NativeHandle() : Texture::White().NativeHandle();
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, id);
        glUniform1i(loc, unit);
        ++unit;
      }
    }
    glActiveTexture(GL_TEXTURE0);
  }
  const BlendMode blend = DrawsOpaque(b, tex, program) ? BlendMode::Opaque : st.blend;
  if (applied.first || blend != applied.blend) ApplyBlend(blend);
  if (applied.first || !(st.clip == applied.clip)) {
    if (st.clip.scissor) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    ApplyStencil(st.clip);
    const GLboolean c = st.clip.colorWrite ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, c);
  }
  applied.blend = blend;
  applied.clip = st.clip;
  applied.first = false;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                 BufferOffset(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
  ++s.current.drawCalls;
}

// Sends every queued batch: one upload of the vertices and indices, then one draw per batch.
void DrawQueued() {
  auto& s = S();
  if (s.stack.empty() || s.indices.empty()) return;
  const TargetFrame& f = s.stack.back();
  if (f.target && FramebufferOf(f) == 0) return;
  // Textures and programs made ready before binding anything (creating a texture binds it).
  for (const Batch& b : s.batches) {
    (void)ProgramOf(b.state);
    (void)(b.state.texture ? b.state.texture : Texture::White()).NativeHandle();
    for (const auto& [name, value] : MaterialOf(b.state).properties())
      if (const Texture* t = std::get_if<Texture>(&value); t && *t) (void)t->NativeHandle();
  }
  BindFrame(f);
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(Vertex)), s.vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.indices.size() * sizeof(std::uint32_t)),
               s.indices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  AppliedState applied;
  const std::uint64_t flushId = ++s.flushCounter;
  for (const Batch& b : s.batches) DrawOne(f, b, applied, flushId);
  glBindVertexArray(0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
}

// The batch a draw of this state joins: the last one when the state is the same.
Batch& BatchFor(const DrawState& state) {
  auto& s = S();
  if (s.batches.empty() || !(s.batches.back().state == state))
    s.batches.push_back({state, static_cast<std::uint32_t>(s.indices.size()), 0});
  return s.batches.back();
}

bool MaterialUsesTexture(const Material& m, const TextureData* t) {
  for (const auto& [name, value] : m.properties())
    if (const Texture* tex = std::get_if<Texture>(&value); tex && tex->data() == t) return true;
  return false;
}

void PushFrame(RenderTarget target, int width, int height, std::optional<Mat4> projection, int x = 0, int y = 0) {
  auto& s = S();
  FlushPending();
  s.stack.push_back(
      {std::move(target),
       projection ? *projection : Renderer::PixelProjection(static_cast<float>(width), static_cast<float>(height)),
       width, height, x, y});
  BindFrame(s.stack.back());
  ++s.current.targetChanges;
}

void MakeOffscreenScreen() {
  auto& s = S();
  if (!s.setup.offscreenScreen) return;
  if (s.offscreen && s.offscreen.width() == s.windowWidth && s.offscreen.height() == s.windowHeight) return;
  if (s.offscreen) s.offscreen.Release();
  s.offscreen = RenderTarget::Create(s.windowWidth, s.windowHeight, {.filter = FilterMode::Point, .name = "Screen"});
}

// Copies a texture's GPU pixels back to the CPU so it survives the context going away.
void KeepPixels(TextureData& t) {
  auto& ctx = Context();
  if (t.released || t.id == 0 || t.generation != ctx.generation) return;
  PixelBuffer px = t.ReadGpu();
  if (!px.empty()) {
    t.pending = std::move(px.pixels);
    t.hasPending = true;
  }
}

}  // namespace

void FlushPending() {
  auto& s = S();
  if (s.batches.empty()) return;
  DrawQueued();
  ResetBatch();
}

void FlushIfUsing(const TextureData* texture) {
  for (const Batch& b : S().batches)
    if (b.state.texture.data() == texture || MaterialUsesTexture(b.state.material, texture)) return FlushPending();
}

void FlushIfUsing(const MaterialData* material) {
  for (const Batch& b : S().batches)
    if (b.state.material.data() == material) return FlushPending();
}

PixelBuffer ReadFramebuffer(GLuint framebuffer, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  PixelBuffer out{width, height,
                  std::vector<Color32>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
    LogError("[Render] Reading pixels back failed: GL error " + std::to_string(err));
    return {};
  }
  return out;
}

std::uint64_t RenderFrameNumber() { return S().frameNumber; }

void DetachResources() {
  auto& ctx = Context();
  std::lock_guard lock(ctx.registryMutex);
  for (TextureData* t : ctx.textures) KeepPixels(*t);
  for (RenderTargetData* r : ctx.targets) r->FreeGl();
  for (TextureData* t : ctx.textures) t->FreeGl();
  for (ShaderData* sh : ctx.shaders) sh->FreeGl();
}

}  // namespace Detail

using Detail::S;

bool Renderer::Attach(const RendererSetup& setup) {
  auto& ctx = Detail::Context();
  PLATFORM_ASSERT(!ctx.attached, "Renderer::Attach while already attached");
  if (ctx.attached) return true;
  auto& s = S();
  // A backdrop set before the renderer attached (a screen built while the driver loaded) stays.
  Sprite backdrop = std::move(s.backdropPending);
  const int backdropFrames = s.backdropFramesLeft;
  s = {};
  if (backdrop) {
    s.backdropTexture = backdrop.texture().name();
    s.backdropRect = backdrop.rect();
    s.backdropPending = std::move(backdrop);
    s.backdropFramesLeft = backdropFrames;
  }
  s.setup = setup;
  s.screenWidth = s.windowWidth = std::max(1, setup.screenWidth);
  s.screenHeight = s.windowHeight = std::max(1, setup.screenHeight);
  ctx.attached = true;
  ctx.thread = std::this_thread::get_id();
  ctx.desktopGl = setup.desktopGl;
  ctx.shareGroup = setup.shareGroup;
  ++ctx.generation;
  while (glGetError() != GL_NO_ERROR) {}

  glGenVertexArrays(1, &s.vao);
  glGenBuffers(1, &s.vbo);
  glGenBuffers(1, &s.ibo);
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Detail::BufferOffset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Detail::BufferOffset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), Detail::BufferOffset(offsetof(Vertex, color)));
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DITHER);

  Detail::CreateBuiltInShaders();
  if (!const_cast<Detail::ShaderData*>(Shader::DefaultSprite().data())->Ensure()) {
    LogError("[Render] The default sprite shader does not compile; nothing will be drawn");
    Detach();
    return false;
  }
  Detail::MakeOffscreenScreen();
  if (setup.offscreenScreen && !s.offscreen) {
    Detach();
    return false;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  LogInfo(std::string("[Render] ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
  return true;
}

void Renderer::Detach() {
  auto& ctx = Detail::Context();
  if (!ctx.attached) return;
  auto& s = S();
  Detail::ResetBatch();
  s.stack.clear();
  s.inFrame = false;
  for (GLsync& fence : s.framesInFlight) {
    if (fence) glDeleteSync(fence);
    fence = nullptr;
  }
  RenderTarget::ClearPool();
  if (s.offscreen) s.offscreen.Release();
  s.offscreen = {};
  // Attach starts without a backdrop: keeping it would only have its pixels copied back.
  ClearBackdrop();
  Detail::DetachResources();
  glDeleteBuffers(1, &s.vbo);
  glDeleteBuffers(1, &s.ibo);
  glDeleteVertexArrays(1, &s.vao);
  s.vao = s.vbo = s.ibo = 0;
  ctx.attached = false;
}

bool Renderer::Attached() { return Detail::Context().attached; }

void Renderer::ResizeScreen(int width, int height) {
  auto& s = S();
  s.screenWidth = s.windowWidth = std::max(1, width);
  s.screenHeight = s.windowHeight = std::max(1, height);
  s.screenX = s.screenY = 0;
  if (!s.inFrame && Attached()) Detail::MakeOffscreenScreen();
}

void Renderer::ResizeWindow(int width, int height, bool portraitScreen) {
  if (!portraitScreen) {
    Device::SetScreenSize(std::max(1, width), std::max(1, height));
    ResizeScreen(width, height);
    return;
  }
  Device::SetWindowSize(width, height);
  const Rect r = Device::ScreenInWindow(width, height);
  auto& s = S();
  s.windowWidth = std::max(1, width);
  s.windowHeight = std::max(1, height);
  s.screenWidth = static_cast<int>(r.width);
  s.screenHeight = static_cast<int>(r.height);
  s.screenX = static_cast<int>(r.x);
  s.screenY = static_cast<int>(r.y);
  if (!s.inFrame && Attached()) Detail::MakeOffscreenScreen();
}

Vec2 Renderer::WindowSize() {
  auto& s = S();
  return {static_cast<float>(s.windowWidth), static_cast<float>(s.windowHeight)};
}

void Renderer::SetBackdrop(const Sprite& sprite) {
  auto& s = S();
  if (!sprite || !sprite.texture()) return;
  const bool same = s.backdropTexture == sprite.texture().name() && s.backdropRect == sprite.rect();
  if (same && (s.backdropCopy || s.backdropPending)) return;
  s.backdropTexture = sprite.texture().name();
  s.backdropRect = sprite.rect();
  s.backdropPending = sprite;
  s.backdropFramesLeft = BackdropDelayFrames;
}

namespace Detail {
namespace {

// The pending backdrop's copy, drawn now (outside a frame's screen, no target begun).
void MakeBackdropCopy() {
  auto& s = S();
  const Sprite sprite = std::move(s.backdropPending);
  s.backdropPending = {};
  if (!sprite || !sprite.texture()) return;
  // A copy small enough to keep for the whole run: the wallpaper's own texture is unloaded when
  // the home screen closes, but the sides of the window still show it.
  const Rect px = sprite.rect();
  const float k = std::min(1.0f, Renderer::BackdropSide / std::max(px.width, px.height));
  const int w = std::max(1, static_cast<int>(px.width * k)), h = std::max(1, static_cast<int>(px.height * k));
  if (!s.backdropCopy || s.backdropCopy.width() != w || s.backdropCopy.height() != h) {
    if (s.backdropCopy) s.backdropCopy.Release();
    s.backdropCopy = RenderTarget::Create(w, h, {.filter = FilterMode::Bilinear, .stencil = false, .name = "Backdrop"});
  }
  if (!s.backdropCopy) return;
  Renderer::BeginTarget(s.backdropCopy);
  Renderer::Clear(Color::Black());
  Renderer::DrawQuad(DrawState{.texture = sprite.texture(), .blend = BlendMode::Opaque},
                     {0, 0, static_cast<float>(w), static_cast<float>(h)}, sprite.outerUV(), {255, 255, 255, 255});
  Renderer::EndTarget();
}

}  // namespace
}  // namespace Detail

void Renderer::ClearBackdrop() {
  auto& s = S();
  s.backdropTexture.clear();
  s.backdropRect = {};
  s.backdropPending = {};
  if (s.backdropCopy) s.backdropCopy.Release();
  s.backdropCopy = {};
}

void Renderer::BeginFrame(Color clearColor) {
  auto& s = S();
  PLATFORM_ASSERT(!s.inFrame, "Renderer::BeginFrame inside a frame");
  if (!Attached()) return;
  Detail::FlushPending();
  s.stack.clear();
  Detail::MakeOffscreenScreen();
  const bool beside = s.screenWidth != s.windowWidth || s.screenHeight != s.windowHeight;
  // The backdrop's copy: now when the sides show, else once the screen's first frames are out.
  // Made between frames (not after a frame's draws), so the driver holds nothing of it after.
  if (s.backdropPending && (beside || --s.backdropFramesLeft <= 0)) Detail::MakeBackdropCopy();
  s.current = {};  // a frame's counters start here; draws into targets between frames are not counted
  s.inFrame = true;
  if (beside) {
    // The whole window first: cleared, then the backdrop aspect-filled behind the screen.
    Detail::PushFrame({}, s.windowWidth, s.windowHeight, std::nullopt);
    Clear(clearColor);
    if (s.backdropCopy) {
      const Texture& t = s.backdropCopy.texture();
      const float ww = static_cast<float>(s.windowWidth), wh = static_cast<float>(s.windowHeight);
      const float k = std::max(ww / static_cast<float>(t.width()), wh / static_cast<float>(t.height()));
      const float w = static_cast<float>(t.width()) * k, h = static_cast<float>(t.height()) * k;
      // Only around the screen: the screen covers the rest. The same quad under a scissor per
      // side draws the same pixels there, and no fragment the screen hides.
      const Rect quad{(ww - w) * 0.5f, (wh - h) * 0.5f, w, h};
      const auto x0 = static_cast<float>(s.screenX), y0 = static_cast<float>(s.screenY);
      const float x1 = x0 + static_cast<float>(s.screenWidth), y1 = y0 + static_cast<float>(s.screenHeight);
      for (const Rect side :
           {Rect{0, 0, x0, wh}, Rect{x1, 0, ww - x1, wh}, Rect{x0, 0, x1 - x0, y0}, Rect{x0, y1, x1 - x0, wh - y1}}) {
        if (side.width <= 0 || side.height <= 0) continue;
        DrawQuad(DrawState{.texture = t, .blend = BlendMode::Opaque, .clip = {.scissor = true, .scissorRect = side}},
                 quad, {0, 0, 1, 1}, {255, 255, 255, 255});
      }
    }
    Detail::FlushPending();
    s.stack.clear();
  }
  Detail::PushFrame({}, s.screenWidth, s.screenHeight, std::nullopt, s.screenX, s.screenY);
  Clear(clearColor);
}

void Renderer::EndFrame() {
  auto& s = S();
  PLATFORM_ASSERT(s.inFrame, "Renderer::EndFrame without BeginFrame");
  Detail::FlushPending();
  PLATFORM_ASSERT(s.stack.size() <= 1, "Renderer::EndFrame with a render target still begun");
  s.stack.clear();
  s.inFrame = false;
  s.last = s.current;
  s.current = {};
  ++s.frameNumber;
  Detail::SweepTemporaryPool(s.frameNumber);
  // An offscreen screen has no swap to end its frame: without a flush the driver keeps queueing
  // every frame's commands, and headless runs (tests, benchmarks, the runner) grow without bound.
  if (s.setup.offscreenScreen) {
    glFlush();
    // Headless frames come faster than the driver draws them: at most two wait in its queue, as
    // a window's swaps keep it, so its queued scenes (and their memory) stay a frame or two deep.
    const GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (s.framesInFlight[0]) {
      glClientWaitSync(s.framesInFlight[0], 0, GL_TIMEOUT_IGNORED);
      glDeleteSync(s.framesInFlight[0]);
    }
    s.framesInFlight[0] = s.framesInFlight[1];
    s.framesInFlight[1] = done;
  }
}

bool Renderer::InFrame() { return S().inFrame; }

void Renderer::Finish() {
  if (Attached()) glFinish();
}

void Renderer::BeginTarget(const RenderTarget& target, std::optional<Mat4> projection) {
  PLATFORM_ASSERT(static_cast<bool>(target), "Renderer::BeginTarget with an empty target");
  if (!target || !Attached()) return;
  Detail::PushFrame(target, target.width(), target.height(), projection);
}

void Renderer::EndTarget() {
  auto& s = S();
  const std::size_t floor = s.inFrame ? 1 : 0;
  PLATFORM_ASSERT(s.stack.size() > floor, "Renderer::EndTarget without BeginTarget");
  if (s.stack.size() <= floor) return;
  Detail::FlushPending();
  s.stack.pop_back();
  if (!s.stack.empty()) {
    Detail::BindFrame(s.stack.back());
    ++s.current.targetChanges;
  }
}

void Renderer::SetProjection(const Mat4& projection) {
  auto& s = S();
  if (s.stack.empty()) return;
  Detail::FlushPending();
  s.stack.back().projection = projection;
}

Mat4 Renderer::Projection() {
  auto& s = S();
  return s.stack.empty() ? Mat4{} : s.stack.back().projection;
}

Mat4 Renderer::PixelProjection(float width, float height) {
  Mat4 m;
  m.m[0][0] = 2.0f / width;
  m.m[1][1] = 2.0f / height;
  m.m[2][2] = 0.0f;
  m.m[3][0] = -1.0f;
  m.m[3][1] = -1.0f;
  return m;
}

Vec2 Renderer::TargetSize() {
  auto& s = S();
  if (s.stack.empty()) return ScreenSize();
  return {static_cast<float>(s.stack.back().width), static_cast<float>(s.stack.back().height)};
}

void Renderer::Clear(Color color) {
  auto& s = S();
  if (s.stack.empty()) return;
  Detail::FlushPending();
  const Detail::TargetFrame& f = s.stack.back();
  Detail::BindFrame(f);
  // A frame that is part of its framebuffer (the screen in a wider window) clears only itself.
  if (f.x != 0 || f.y != 0 || (!f.target && (f.width != s.windowWidth || f.height != s.windowHeight))) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(f.x, f.y, f.width, f.height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(color.r, color.g, color.b, color.a);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::Draw(const DrawState& state, std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
  auto& s = S();
  ++s.current.commands;
  if (s.stack.empty()) {
    if (!s.warnedNoTarget) LogWarning("[Render] Draw outside a frame or target ignored");
    s.warnedNoTarget = true;
    return;
  }
  if (state.texture && state.texture.released()) return;
  if (indices.empty() || vertices.empty()) return;
  Detail::Batch& batch = Detail::BatchFor(state);
  batch.indexCount += static_cast<std::uint32_t>(indices.size());
  const auto base = static_cast<std::uint32_t>(s.vertices.size());
  s.vertices.insert(s.vertices.end(), vertices.begin(), vertices.end());
  const std::size_t first = s.indices.size();
  s.indices.resize(first + indices.size());
  const auto count = static_cast<std::uint32_t>(vertices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) {
    PLATFORM_ASSERT(indices[i] < count, "Renderer::Draw index out of range");
    s.indices[first + i] = base + std::min(indices[i], count - 1);
  }
  s.current.vertices += static_cast<int>(vertices.size());
  s.current.triangles += static_cast<int>(indices.size() / 3);
}

void Renderer::Submit(const DrawList& list) {
  auto& s = S();
  for (const DrawCommand& c : list.commands) {
    if (c.indexCount == 0) continue;
    ++s.current.commands;
    if (s.stack.empty()) continue;
    if (c.state.texture && c.state.texture.released()) continue;
    // Copy the vertex range the command uses, rebased into the batch.
    std::uint32_t lo = UINT32_MAX, hi = 0;
    const std::uint32_t end =
        std::min<std::uint32_t>(c.firstIndex + c.indexCount, static_cast<std::uint32_t>(list.indices.size()));
    for (std::uint32_t i = c.firstIndex; i < end; ++i)
      lo = std::min(lo, list.indices[i]), hi = std::max(hi, list.indices[i]);
    if (lo > hi || hi >= list.vertices.size()) continue;
    Detail::BatchFor(c.state).indexCount += end - c.firstIndex;
    const auto base = static_cast<std::uint32_t>(s.vertices.size());
    s.vertices.insert(s.vertices.end(), list.vertices.begin() + lo, list.vertices.begin() + hi + 1);
    for (std::uint32_t i = c.firstIndex; i < end; ++i) s.indices.push_back(base + list.indices[i] - lo);
    s.current.vertices += static_cast<int>(hi - lo + 1);
    s.current.triangles += static_cast<int>((end - c.firstIndex) / 3);
  }
}

void Renderer::DrawQuad(const DrawState& state, Rect p, Rect uv, Color32 color) {
  const Vertex v[4] = {{{p.xMin(), p.yMin(), 0}, {uv.xMin(), uv.yMin()}, color},
                       {{p.xMax(), p.yMin(), 0}, {uv.xMax(), uv.yMin()}, color},
                       {{p.xMax(), p.yMax(), 0}, {uv.xMax(), uv.yMax()}, color},
                       {{p.xMin(), p.yMax(), 0}, {uv.xMin(), uv.yMax()}, color}};
  static constexpr std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  Draw(state, v, idx);
}

void Renderer::Flush() { Detail::FlushPending(); }

void Renderer::CopyTexture(const Texture& src, const RenderTarget& dst, Vec2 scale, Vec2 offset,
                           const Material& material, int pass) {
  if (!dst || !Attached()) return;
  BeginTarget(dst, PixelProjection(1, 1));
  DrawState st{.texture = src, .material = material, .pass = pass, .blend = BlendMode::Opaque};
  DrawQuad(st, {0, 0, 1, 1}, {offset.x, offset.y, scale.x, scale.y});
  EndTarget();
}

RenderStats Renderer::CurrentStats() { return S().current; }
RenderStats Renderer::LastFrameStats() { return S().last; }

Vec2 Renderer::ScreenSize() {
  auto& s = S();
  return {static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)};
}

PixelBuffer Renderer::ReadScreen() {
  if (!Attached()) return {};
  Detail::FlushPending();
  auto& s = S();
  if (s.setup.offscreenScreen) return s.offscreen.ReadPixels();
  return Detail::ReadFramebuffer(s.setup.screenFramebuffer, s.windowWidth, s.windowHeight);
}

bool Renderer::Screenshot(const std::string& path) {
  PixelBuffer px = ReadScreen();
  if (px.empty()) {
    LogError("[Render] Cannot take a screenshot for " + path + ": no frame to read");
    return false;
  }
  return px.SavePng(path);
}

}  // namespace platform
