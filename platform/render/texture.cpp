#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/core/jobs.h"
#include "platform/core/log.h"
#include "platform/io/png.h"
#include "platform/render/render_internal.h"

namespace platform {
namespace Detail {

TextureData::TextureData() {
  std::lock_guard lock(Context().registryMutex);
  Context().textures.insert(this);
}

TextureData::~TextureData() {
  // Decoded ahead and never drawn: an upload made for it goes too.
  if (ahead.valid()) {
    DecodedPng unused = ahead.get();
    DropUploaded(unused);
  }
  FreeGl();
  std::lock_guard lock(Context().registryMutex);
  Context().textures.erase(this);
}

void TextureData::FreeGl() {
  auto& ctx = Context();
  // WARNING: a texture dropped on another thread leaks its GL name rather than call GL there.
  if (id != 0 && CanUseGl() && generation == ctx.generation) glDeleteTextures(1, &id);
  id = 0;
}

void TextureData::ApplyParameters() {
  if (id == 0) return;
  glBindTexture(GL_TEXTURE_2D, id);
  const GLint mag = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  if (mipmaps) min = filter == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  const GLint w = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  // One channel holds the alpha; the swizzle gives shaders back (plain, plain, plain, alpha).
  const GLint colour = channels == 4 ? -1 : plain != 0 ? GL_ONE : GL_ZERO;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, colour < 0 ? GL_RED : colour);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, colour < 0 ? GL_GREEN : colour);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, colour < 0 ? GL_BLUE : colour);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, channels == 4 ? GL_ALPHA : GL_RED);
}

namespace {

// Any thread: touches nothing but the file and the memory it makes. A file of the expected size
// is shrunk to the stored size here, so that work stays off the thread that draws.
DecodedPng DecodeFile(const std::string& path, int width, int height, int storedWidth, int storedHeight) {
  DecodedPng out;
  // Uninitialised memory: libpng writes every byte, each row straight to its bottom-first place.
  const PngBuffer buffer = [&out](int w, int h) {
    out.pixels =
        std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return out.pixels.get();
  };
  out.size = LoadPngInto(path, buffer, {.bottomRowFirst = true});
  if (!out.size) {
    out.pixels.reset();
  } else if (out.size->width == width && out.size->height == height &&
             (storedWidth != width || storedHeight != height)) {
    auto shrunk = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(storedWidth) *
                                                                 static_cast<std::size_t>(storedHeight) * 4);
    AreaDownscale(out.pixels.get(), width, height, shrunk.get(), storedWidth, storedHeight, out.size->opaque);
    out.pixels = std::move(shrunk);
  }
  return out;
}

// The colour every RGBA pixel has, when it is black or white for all of them; nullopt otherwise
// (at the first pixel that differs, so a colour picture costs next to nothing).
std::optional<std::uint8_t> PlainColour(const std::uint8_t* rgba, std::size_t count) {
  if (count == 0) return std::nullopt;
  const std::uint8_t c = rgba[0];
  if ((c != 0 && c != 255) || rgba[1] != c || rgba[2] != c) return std::nullopt;
  std::uint32_t first = 0;
  std::memcpy(&first, rgba, 4);
  std::uint32_t colourMask = 0;
  const std::uint8_t bytes[4] = {255, 255, 255, 0};
  std::memcpy(&colourMask, bytes, 4);
  const std::uint32_t want = first & colourMask;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t px = 0;
    std::memcpy(&px, rgba + i * 4, 4);
    if ((px & colourMask) != want) return std::nullopt;
  }
  return c;
}

// The alpha bytes of count RGBA pixels.
std::vector<std::uint8_t> AlphaOf(const std::uint8_t* rgba, std::size_t count) {
  std::vector<std::uint8_t> alpha(count);
  for (std::size_t i = 0; i < count; ++i) alpha[i] = rgba[i * 4 + 3];
  return alpha;
}

// Makes level 0 of the bound texture from RGBA pixels (null: left undefined, as a target's is):
// one channel, its alpha, when that is allowed and every pixel is black or every pixel white.
// Returns the channel count; plain gets the colour when it is one.
int UploadPixels(const std::uint8_t* rgba, int width, int height, bool alphaOnlyWhenPlain, std::uint8_t& plain) {
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> alpha;
  int channels = 4;
  if (const auto c = alphaOnlyWhenPlain && rgba ? PlainColour(rgba, count) : std::nullopt) {
    alpha = AlphaOf(rgba, count);
    rgba = alpha.data();
    channels = 1;
    plain = *c;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, channels == 4 ? 4 : 1);
  glTexImage2D(GL_TEXTURE_2D, 0, channels == 4 ? GL_RGBA8 : GL_R8, width, height, 0, channels == 4 ? GL_RGBA : GL_RED,
               GL_UNSIGNED_BYTE, rgba);
  return channels;
}

}  // namespace

DecodedPng TextureData::TakeSource(bool wantPixels) {
  const std::string path = std::move(source);
  source.clear();
  DecodedPng decoded = ahead.valid() ? ahead.get() : DecodeFile(path, width, height, storedWidth, storedHeight);
  ahead = {};
  // Uploaded ahead where this context cannot draw it, or the pixels themselves wanted: the file
  // is read again.
  if (decoded.uploaded && (wantPixels || decoded.shareGroup == 0 || decoded.shareGroup != Context().shareGroup)) {
    DropUploaded(decoded);
    decoded = DecodeFile(path, width, height, storedWidth, storedHeight);
  }
  const auto& size = decoded.size;
  bool ok = size && (decoded.pixels || decoded.uploaded);
  if (size && (size->width != width || size->height != height)) {
    LogError("[Render] Texture '" + name + "': " + path + " changed size since it was opened");
    ok = false;
  } else if (!size) {
    LogError("[Render] Cannot read PNG " + path);
  }
  if (!ok) {
    DropUploaded(decoded);
    decoded.pixels.reset();
    released = true;  // draws as nothing from now on, without trying the file again
  }
  opaque = ok && size->opaque;
  return decoded;
}

std::unique_ptr<std::uint8_t[]> TextureData::DecodeSource() { return std::move(TakeSource(true).pixels); }

bool TextureData::Decode() {
  if (source.empty()) return !released;
  auto pixels = DecodeSource();
  if (!pixels) return false;
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  pending.resize(count);
  std::memcpy(pending.data(), pixels.get(), count * sizeof(Color32));
  hasPending = true;
  return true;
}

GLuint TextureData::Ensure(const Color32* given) {
  auto& ctx = Context();
  if (released || !CanUseGl()) return 0;
  if (id != 0 && generation == ctx.generation) return id;
  std::unique_ptr<std::uint8_t[]> decoded;
  if (!source.empty()) {
    DecodedPng png = TakeSource(false);
    if (png.uploaded) {
      // Uploaded ahead on the upload context: its name becomes this texture's.
      id = png.uploaded;
      channels = png.channels;
      plain = png.plain;
      generation = ctx.generation;
      glBindTexture(GL_TEXTURE_2D, id);
      if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
      ApplyParameters();
      return id;
    }
    if (!(decoded = std::move(png.pixels))) return 0;
  }
  id = 0;
  glGenTextures(1, &id);
  generation = ctx.generation;
  glBindTexture(GL_TEXTURE_2D, id);
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<Color32> zeros;
  const auto* src = reinterpret_cast<const std::uint8_t*>(given);
  // Opened from a PNG (decoded set): its first upload comes straight from the decoder's buffer. A
  // target is cleared before anything reads it: no CPU buffer of zeros.
  if (decoded) {
    src = decoded.get();
  } else if (!src) {
    if (hasPending && pending.size() == count) {
      src = reinterpret_cast<const std::uint8_t*>(pending.data());
    } else if (!renderTarget) {
      zeros.assign(count, Color32{});
      src = reinterpret_cast<const std::uint8_t*>(zeros.data());
    }
  }
  // A picture stored shrunk comes decoded at its stored size; every other source is its full size.
  channels = UploadPixels(src, storedWidth, storedHeight, alphaOnlyWhenPlain && !renderTarget, plain);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  ApplyParameters();
  if (const GLenum err = glGetError(); err != GL_NO_ERROR)
    LogError("[Render] Texture '" + name + "' upload failed: GL error " + std::to_string(err));
  hasPending = false;
  pending.clear();
  pending.shrink_to_fit();
  return id;
}

namespace {

struct UploadSlot {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<UploadContext> context;
  bool coming = false;  // a backend is making one
};
UploadSlot& Uploads() {
  static UploadSlot slot;
  return slot;
}

}  // namespace

void ExpectUploadContext() {
  UploadSlot& u = Uploads();
  const std::lock_guard lock(u.mutex);
  u.coming = true;
}

void SetUploadContext(std::optional<UploadContext> context) {
  UploadSlot& u = Uploads();
  {
    const std::lock_guard lock(u.mutex);
    u.context = std::move(context);
    u.coming = false;
  }
  u.changed.notify_all();
}

bool UploadAhead(DecodedPng& decoded, int width, int height) {
  UploadSlot& u = Uploads();
  std::unique_lock lock(u.mutex);
  // Decoded before the driver is up: the context is worth waiting for, it is on its way.
  u.changed.wait(lock, [&u] { return u.context || !u.coming; });
  if (!u.context || !decoded.pixels || !u.context->bind()) return false;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // A picture from a file: one channel when it is all black or all white, as on the main thread.
  decoded.channels = UploadPixels(decoded.pixels.get(), width, height, true, decoded.plain);
  const bool ok = glGetError() == GL_NO_ERROR;
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!ok) glDeleteTextures(1, &name);
  // Done before the main thread's context draws it.
  glFinish();
  u.context->unbind();
  if (!ok) return false;
  decoded.uploaded = name;
  decoded.shareGroup = u.context->shareGroup;
  decoded.pixels.reset();
  return true;
}

void DropUploaded(DecodedPng& decoded) {
  if (decoded.uploaded && decoded.shareGroup != 0 && decoded.shareGroup == Context().shareGroup && CanUseGl())
    glDeleteTextures(1, &decoded.uploaded);
  decoded.uploaded = 0;  // else its context took it along
}

PixelBuffer TextureData::ReadGpu() const {
  if (id == 0) return {};
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
  PixelBuffer out = ReadFramebuffer(fbo, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &fbo);
  // A one-channel texture reads back as (alpha, 0, 0, 255): the framebuffer ignores the swizzle.
  if (channels == 1)
    for (Color32& px : out.pixels) px = {plain, plain, plain, px.r};
  return out;
}

std::shared_ptr<TextureData> MakeTextureData(int width, int height, const TextureOptions& options) {
  auto d = std::make_shared<TextureData>();
  d->width = d->storedWidth = width;
  d->height = d->storedHeight = height;
  d->filter = options.filter;
  d->wrap = options.wrap;
  d->mipmaps = options.mipmaps;
  d->name = options.name;
  d->alphaOnlyWhenPlain = options.alphaOnlyWhenPlain;
  return d;
}

}  // namespace Detail

namespace {
using Detail::MakeTextureData;
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}
}  // namespace

Texture Texture::Create(int width, int height, std::span<const Color32> pixels, const TextureOptions& options) {
  PLATFORM_ASSERT(width > 0 && height > 0, "Texture::Create needs a positive size");
  if (width <= 0 || height <= 0) width = height = 1;
  if (width > MaxTextureSize || height > MaxTextureSize) {
    LogError("[Render] Texture '" + options.name + "' of " + std::to_string(width) + " x " + std::to_string(height) +
             " is over the limit of " + std::to_string(MaxTextureSize) + " pixels a side; not made");
    return {};
  }
  auto d = MakeTextureData(width, height, options);
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // With a context, the pixels go straight to the GPU: no CPU copy of them is made.
  if (Detail::CanUseGl() && pixels.size() >= count) {
    d->Ensure(pixels.data());
    return Texture(std::move(d));
  }
  d->pending.assign(count, Color32{});
  if (!pixels.empty()) {
    if (pixels.size() < count)
      LogWarning("[Render] Texture '" + options.name + "' got fewer pixels than its size; the rest is transparent");
    std::memcpy(d->pending.data(), pixels.data(), std::min(count, pixels.size()) * sizeof(Color32));
  }
  d->hasPending = true;
  if (Detail::CanUseGl()) d->Ensure();
  return Texture(std::move(d));
}

Texture Texture::Create(const PixelBuffer& image, const TextureOptions& options) {
  return Create(image.width, image.height, image.pixels, options);
}

Texture Texture::Create(PixelBuffer&& image, const TextureOptions& options) {
  const auto count =
      static_cast<std::size_t>(std::max(image.width, 0)) * static_cast<std::size_t>(std::max(image.height, 0));
  if (image.empty() || image.pixels.size() != count) return Create(static_cast<const PixelBuffer&>(image), options);
  auto d = MakeTextureData(image.width, image.height, options);
  d->pending = std::move(image.pixels);
  d->hasPending = true;
  image = {};
  if (Detail::CanUseGl()) d->Ensure();
  return Texture(std::move(d));
}

std::optional<Texture> Texture::OpenPng(const std::string& path, const TextureOptions& options) {
  const auto size = ReadPngSize(path);
  const PngDecodeOptions limits;
  if (!size || size->width > limits.maxWidth || size->height > limits.maxHeight) {
    LogError("[Render] Cannot read PNG " + path);
    return std::nullopt;
  }
  if (size->width > MaxTextureSize || size->height > MaxTextureSize) {
    LogError("[Render] Texture '" + (options.name.empty() ? path : options.name) + "' of " +
             std::to_string(size->width) + " x " + std::to_string(size->height) + " is over the limit of " +
             std::to_string(MaxTextureSize) + " pixels a side; not made");
    return std::nullopt;
  }
  TextureOptions o = options;
  if (o.name.empty()) o.name = path;
  o.alphaOnlyWhenPlain = true;
  auto d = MakeTextureData(size->width, size->height, o);
  d->source = path;
  return Texture(std::move(d));
}

bool Texture::decoded() const { return data_ && data_->source.empty(); }

void Texture::DecodeAhead() const {
  if (!data_ || data_->source.empty() || data_->ahead.valid()) return;
  const Detail::TextureData& d = *data_;
  data_->ahead = Jobs::Run([path = d.source, w = d.width, h = d.height, sw = d.storedWidth, sh = d.storedHeight] {
    Detail::DecodedPng decoded = Detail::DecodeFile(path, w, h, sw, sh);
    // On a backend with an upload context the pixels go to the GPU from here too.
    if (decoded.size && decoded.size->width == w && decoded.size->height == h) Detail::UploadAhead(decoded, sw, sh);
    return decoded;
  });
}

bool Texture::StoreWithin(int maxWidth, int maxHeight) {
  if (!data_ || data_->released || data_->source.empty() || data_->ahead.valid() || maxWidth <= 0 || maxHeight <= 0)
    return false;
  Detail::TextureData& d = *data_;
  // The file's shape kept: the tighter side sets the scale, the other side rounds up.
  const double scale =
      std::min({1.0, static_cast<double>(maxWidth) / d.width, static_cast<double>(maxHeight) / d.height});
  auto side = [scale](int full) { return std::clamp(static_cast<int>(std::ceil(full * scale - 1e-9)), 1, full); };
  d.storedWidth = side(d.width);
  d.storedHeight = side(d.height);
  return true;
}

int Texture::storedWidth() const { return data_ ? data_->storedWidth : 0; }
int Texture::storedHeight() const { return data_ ? data_->storedHeight : 0; }

std::optional<Texture> Texture::LoadPng(const std::string& path, const TextureOptions& options) {
  auto image = PixelBuffer::LoadPng(path);
  if (!image) return std::nullopt;
  TextureOptions o = options;
  if (o.name.empty()) o.name = path;
  o.alphaOnlyWhenPlain = true;
  return Create(std::move(*image), o);
}

Texture Texture::White() {
  static const Texture white = [] {
    const Color32 px{255, 255, 255, 255};
    return Create(1, 1, std::span<const Color32>(&px, 1), {.filter = FilterMode::Point, .name = "White"});
  }();
  return white;
}

bool Texture::Upload(int x, int y, int width, int height, std::span<const Color32> pixels) {
  if (!data_ || data_->released) {
    LogWarning("[Render] Upload to a released or empty texture ignored");
    return false;
  }
  auto& d = *data_;
  if (d.downscaled()) {
    LogError("[Render] Texture '" + d.name + "' is stored shrunk for drawing only; upload refused");
    return false;
  }
  // In 64 bits: x + width can pass INT_MAX and wrap into range in int.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || std::int64_t{x} + width > d.width ||
      std::int64_t{y} + height > d.height) {
    LogError("[Render] Upload rectangle leaves texture '" + d.name + "'");
    return false;
  }
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (pixels.size() < count) {
    LogError("[Render] Upload to texture '" + d.name + "' has too few pixels");
    return false;
  }
  if (!d.Decode()) return false;
  d.opaque = false;  // the new pixels may be see-through
  if (d.id == 0 && d.hasPending) {
    for (int row = 0; row < height; ++row)
      std::memcpy(&d.pending[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(d.width) +
                             static_cast<std::size_t>(x)],
                  &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)],
                  static_cast<std::size_t>(width) * sizeof(Color32));
    return true;
  }
  Detail::FlushIfUsing(&d);
  const GLuint id = d.Ensure();
  if (id == 0) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
  std::vector<std::uint8_t> alpha;
  if (d.channels == 1) {
    if (Detail::PlainColour(bytes, count) == d.plain) {
      alpha = Detail::AlphaOf(bytes, count);
    } else {
      // Another colour: the texture goes back to four bytes a pixel, its pixels kept.
      PixelBuffer all = d.ReadGpu();
      if (all.empty()) return false;
      glBindTexture(GL_TEXTURE_2D, id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, d.width, d.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.pixels.data());
      d.channels = 4;
      d.ApplyParameters();
    }
  }
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, d.channels == 4 ? 4 : 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, d.channels == 4 ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE,
                  d.channels == 4 ? static_cast<const void*>(bytes) : alpha.data());
  if (d.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

void Texture::SetFilter(FilterMode filter) {
  if (!data_ || data_->filter == filter) return;
  Detail::FlushIfUsing(data_.get());
  data_->filter = filter;
  if (data_->id != 0) data_->ApplyParameters();
}

void Texture::SetWrap(WrapMode wrap) {
  if (!data_ || data_->wrap == wrap) return;
  Detail::FlushIfUsing(data_.get());
  data_->wrap = wrap;
  if (data_->id != 0) data_->ApplyParameters();
}

void Texture::SetName(std::string name) {
  if (data_) data_->name = std::move(name);
}
FilterMode Texture::filter() const { return data_ ? data_->filter : FilterMode::Bilinear; }
WrapMode Texture::wrap() const { return data_ ? data_->wrap : WrapMode::Clamp; }
const std::string& Texture::name() const { return data_ ? data_->name : EmptyName(); }
int Texture::width() const { return data_ ? data_->width : 0; }
int Texture::height() const { return data_ ? data_->height : 0; }
bool Texture::released() const { return data_ && data_->released; }

PixelBuffer Texture::ReadPixels() const {
  if (!data_ || data_->released) return {};
  auto& d = *data_;
  if (d.downscaled()) {
    LogError("[Render] Texture '" + d.name + "' is stored shrunk for drawing only; its pixels cannot be read back");
    return {};
  }
  if (!d.Decode()) return {};
  if (d.hasPending) return PixelBuffer{d.width, d.height, d.pending};
  if (d.Ensure() == 0) return {};
  Detail::FlushPending();
  return d.ReadGpu();
}

void Texture::Release() {
  if (!data_ || data_->released) return;
  Detail::FlushIfUsing(data_.get());
  data_->FreeGl();
  data_->released = true;
  data_->ahead = {};  // waits for a decode still running: its buffer is not wanted any more
  data_->source.clear();
  data_->hasPending = false;
  data_->pending.clear();
  data_->pending.shrink_to_fit();
}

unsigned Texture::NativeHandle() const { return data_ ? data_->Ensure() : 0; }

}  // namespace platform
