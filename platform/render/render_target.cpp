/*
 * Wraps a colour texture in a framebuffer, with an optional stencil buffer, and recycles such
 * targets through a pool. The GL objects are made lazily: creating, clearing, reading back and
 * asking for the native framebuffer all go through Ensure, which builds them again when a newer
 * context has been attached. Each target's data registers itself in the shared context, so a
 * detach can free its GL objects while handles still exist. Clears, read-backs and releases first
 * flush the renderer's queued draws, so they take effect in call order.
 */
#include "platform/core/log.h"
#include "platform/render/render_internal.h"

namespace platform {
namespace Detail {

RenderTargetData::RenderTargetData() { Context().targets.insert(this); }
RenderTargetData::~RenderTargetData() {
  FreeGl();
  Context().targets.erase(this);
}

// Deletes the GL objects only under the context that made them. Names from an older generation are
// just forgotten, because the same numbers may now belong to other objects.
void RenderTargetData::FreeGl() {
  auto& ctx = Context();
  if (CanUseGl() && generation == ctx.generation) {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
  }
  framebuffer = depthStencil = 0;
}

// Returns the cached framebuffer or builds one; 0 means released, wrong thread, no context or a GL
// failure. The previous framebuffer binding is restored on success and failure alike, so this can
// run in the middle of other drawing.
GLuint RenderTargetData::Ensure() {
  auto& ctx = Context();
  if (released || !CanUseGl()) return 0;
  if (framebuffer != 0 && generation == ctx.generation) return framebuffer;
  framebuffer = depthStencil = 0;
  const GLuint tex = color.NativeHandle();
  if (tex == 0) return 0;
  // Set before anything is generated: the FreeGl on the failure path deletes only names whose
  // generation matches.
  generation = ctx.generation;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  GLenum status = GL_FRAMEBUFFER_COMPLETE;
  if (stencil) {
    // Masks need only stencil: 8 bits a pixel rather than 32 with an unused depth buffer. A
    // driver that cannot render to stencil alone gets the packed depth-stencil format.
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, color.width(), color.height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    // A rejected storage format shows up as a GL error, so that is checked before completeness;
    // either one leads to the packed format below.
    status = glGetError() == GL_NO_ERROR ? glCheckFramebufferStatus(GL_FRAMEBUFFER) : GL_FRAMEBUFFER_UNSUPPORTED;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
      glDeleteRenderbuffers(1, &depthStencil);
      glGenRenderbuffers(1, &depthStencil);
      glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, color.width(), color.height());
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    }
  }
  // Checked again because the status so far covers neither a target without stencil nor the packed
  // fallback.
  status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    LogError("[Render] Render target '" + color.name() + "' is incomplete: GL status " + std::to_string(status));
    FreeGl();
    return 0;
  }
  return framebuffer;
}

namespace {
// The entry's own handle keeps the target alive between uses; size and options are the key for
// reuse.
struct PoolEntry {
  RenderTarget target;
  int width = 0, height = 0;
  RenderTargetOptions options;
  bool inUse = false;
  std::uint64_t lastUsed = 0;
};
std::vector<PoolEntry>& Pool() {
  static auto* pool = new std::vector<PoolEntry>();
  return *pool;
}
// The name is left out, so a reused target keeps the name it was first created with.
bool SameOptions(const RenderTargetOptions& a, const RenderTargetOptions& b) {
  return a.filter == b.filter && a.wrap == b.wrap && a.stencil == b.stencil;
}
}  // namespace

void SweepTemporaryPool(std::uint64_t frame) {
  auto& pool = Pool();
  // With lastUsed 10, an idle entry stays through frame 13 and goes at frame 14. Entries in use
  // stay whatever their age.
  std::erase_if(pool, [frame](const PoolEntry& e) { return !e.inUse && frame > e.lastUsed + 3; });
}

}  // namespace Detail

RenderTarget RenderTarget::Create(int width, int height, const RenderTargetOptions& options) {
  if (width <= 0 || height <= 0) {
    LogError("[Render] Render target '" + options.name + "' needs a positive size");
    return {};
  }
  if (width > MaxTextureSize || height > MaxTextureSize) {
    LogError("[Render] Render target '" + options.name + "' of " + std::to_string(width) + " x " +
             std::to_string(height) + " is over the limit of " + std::to_string(MaxTextureSize) + " pixels a side");
    return {};
  }
  if (!Detail::CanUseGl()) {
    LogError("[Render] Render target '" + options.name + "' needs a GL context");
    return {};
  }
  auto d = std::make_shared<Detail::RenderTargetData>();
  // The colour texture gets no CPU pixels at all: its storage is made on the GPU and cleared there.
  auto color =
      Detail::MakeTextureData(width, height, {.filter = options.filter, .wrap = options.wrap, .name = options.name});
  color->renderTarget = true;
  d->color = Texture(std::move(color));
  d->stencil = options.stencil;
  if (d->Ensure() == 0) return {};
  RenderTarget rt(std::move(d));
  // This flushes queued draws, so creating a target between draws ends the current batch.
  rt.Clear(Color::Clear());
  return rt;
}

RenderTarget RenderTarget::GetTemporary(int width, int height, const RenderTargetOptions& options) {
  auto& pool = Detail::Pool();
  for (auto& e : pool) {
    // Only an exact size matches. A pooled target released through another handle is skipped,
    // since Ensure would return 0 for it for good.
    if (!e.inUse && e.width == width && e.height == height && Detail::SameOptions(e.options, options) &&
        !e.target.data_->released) {
      e.inUse = true;
      e.lastUsed = Detail::RenderFrameNumber();
      // Still holds its last user's pixels, whereas a newly created one below is transparent;
      // callers must not rely on either.
      return e.target;
    }
  }
  RenderTarget rt = Create(width, height, options);
  if (!rt) return rt;
  pool.push_back({rt, width, height, options, true, Detail::RenderFrameNumber()});
  return rt;
}

void RenderTarget::ReleaseTemporary(RenderTarget& target) {
  for (auto& e : Detail::Pool()) {
    // Handles compare by shared data, so any copy of the temporary's handle can give it back.
    if (e.target == target) {
      e.inUse = false;
      e.lastUsed = Detail::RenderFrameNumber();
      target = {};
      return;
    }
  }
  // An empty handle passes, so releasing the same variable twice is harmless.
  PLATFORM_ASSERT(!target, "RenderTarget::ReleaseTemporary with a target that is not temporary");
  target = {};
}

void RenderTarget::ClearPool() {
  std::erase_if(Detail::Pool(), [](const auto& e) { return !e.inUse; });
}

// Counts targets in use as well as idle ones.
int RenderTarget::PooledCount() { return static_cast<int>(Detail::Pool().size()); }

const Texture& RenderTarget::texture() const {
  static const Texture none;
  return data_ ? data_->color : none;
}
int RenderTarget::width() const { return data_ ? data_->color.width() : 0; }
int RenderTarget::height() const { return data_ ? data_->color.height() : 0; }
bool RenderTarget::hasStencil() const { return data_ && data_->stencil; }

void RenderTarget::Clear(Color color) {
  if (!data_) return;
  // Draws queued earlier must land before the clear, or they would paint over it.
  Detail::FlushPending();
  const GLuint fbo = data_->Ensure();
  if (fbo == 0) return;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  // glClear obeys the scissor and the write masks, so leftovers from an earlier batch would limit
  // what is cleared.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(color.r, color.g, color.b, color.a);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | (data_->stencil ? GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : 0));
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

PixelBuffer RenderTarget::ReadPixels() const {
  if (!data_) return {};
  Detail::FlushPending();
  const GLuint fbo = data_->Ensure();
  if (fbo == 0) return {};
  return Detail::ReadFramebuffer(fbo, width(), height());
}

// Permanent for every copy of the handle: they still test true, but Ensure returns 0 from then on.
// The flush comes first because queued draws may still need this target or its texture.
void RenderTarget::Release() {
  if (!data_) return;
  Detail::FlushPending();
  data_->FreeGl();
  data_->released = true;
  data_->color.Release();
}

// More than a getter: it may create the framebuffer, so it needs the context's thread to return
// anything but 0.
unsigned RenderTarget::NativeFramebuffer() const { return data_ ? data_->Ensure() : 0; }

}  // namespace platform
