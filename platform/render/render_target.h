// Render targets: an offscreen colour texture (RGBA8) with an 8-bit stencil, drawn into
// between Renderer::BeginTarget and Renderer::EndTarget. Shared by handle, like Texture; the
// colour texture outlives the target while something still shows it.
//
// NOTE: straight-alpha drawing (BlendMode::Alpha) into a transparent target leaves colours
// multiplied by their alpha; draw the target's texture with BlendMode::Premultiplied to show
// soft edges without a dark fringe.
#pragma once
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

struct RenderTargetOptions {
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
  bool stencil = true;  // masks inside the target need it
  std::string name{};
};

namespace Detail {
struct RenderTargetData;
}

class RenderTarget {
 public:
  RenderTarget() = default;
  // A cleared (transparent) target of width x height pixels. Needs a GL context; without one
  // (or on a GL error) logs and returns an empty handle.
  [[nodiscard]] static RenderTarget Create(int width, int height, const RenderTargetOptions& options = {});
  // A target from the pool (same size and options), not cleared. Give it back with ReleaseTemporary;
  // pooled targets unused for a few frames are freed at the end of a frame.
  [[nodiscard]] static RenderTarget GetTemporary(int width, int height, const RenderTargetOptions& options = {});
  // Returns a temporary target to the pool and empties the handle.
  static void ReleaseTemporary(RenderTarget& target);
  // Frees every pooled target that is not in use (tests, memory warnings).
  static void ClearPool();
  [[nodiscard]] static int PooledCount();

  // The colour texture (shared: keeps the pixels alive after the target goes).
  [[nodiscard]] const Texture& texture() const;
  [[nodiscard]] int width() const;
  [[nodiscard]] int height() const;
  [[nodiscard]] Vec2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
  [[nodiscard]] bool hasStencil() const;

  // Clears colour (and stencil) now; pending draws of any target are flushed first.
  void Clear(Color color = Color::Clear());
  // Reads the pixels back (bottom row first); flushes pending draws first.
  [[nodiscard]] PixelBuffer ReadPixels() const;
  // Frees the framebuffer and the colour texture for every handle.
  void Release();

  [[nodiscard]] explicit operator bool() const { return data_ != nullptr; }
  [[nodiscard]] bool operator==(const RenderTarget& o) const { return data_ == o.data_; }

  // Renderer use.
  [[nodiscard]] unsigned NativeFramebuffer() const;
  [[nodiscard]] Detail::RenderTargetData* data() const { return data_.get(); }

 private:
  explicit RenderTarget(std::shared_ptr<Detail::RenderTargetData> d) : data_(std::move(d)) {}
  std::shared_ptr<Detail::RenderTargetData> data_;
};

}  // namespace platform
