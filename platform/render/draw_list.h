// Draw lists and the renderer that consumes them.
//
// The UI (and any other producer) describes what to draw as textured, vertex-coloured
// triangles grouped in commands; each command carries its texture, material, blend mode and
// clip state. The renderer draws commands in the order they are submitted and merges
// consecutive commands whose state is the same into one GL draw call, so the number of draw
// calls follows the number of state changes, not the number of quads.
//
// Coordinates: vertex positions are in the units of the current pass's projection. The default
// projection is the target's pixels with the origin at the bottom left and y up (z ignored).
// A canvas with a scale factor can pass its own projection instead (see PixelProjection).
//
// Masks (nested stencil clipping), as the UI emits them:
//   1. the mask graphic with clip.stencilRef = parent level, stencilOp = Increment
//      (colorWrite false to hide the graphic); fragments with alpha ~0 write no stencil;
//   2. the children with clip.stencilRef = parent level + 1, stencilOp = Keep (drawn only inside);
//   3. the mask graphic again with stencilRef = parent level + 1, stencilOp = Decrement,
//      colorWrite = false, restoring the parent level.
// Level 0 with Keep means "no stencil test". Each render target has its own stencil.
//
// Frame use (main thread):
//   Renderer::BeginFrame(Color::Black());        // screen, cleared
//   Renderer::Submit(list);                      // or Renderer::Draw(state, vertices, indices)
//   Renderer::BeginTarget(rt); ... Renderer::EndTarget();   // nested targets, any depth
//   Renderer::EndFrame();                        // flush; then the backend presents
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/render_target.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace platform {

struct Vertex {
  Vec3 position{};  // projection units (default: target pixels, bottom-left origin); z is ignored by default
  Vec2 uv{};        // texture coordinates, (0, 0) = bottom left of the texture
  Color32 color{255, 255, 255, 255};
};

enum class StencilOp { Keep, Increment, Decrement };

struct ClipState {
  bool scissor = false;
  Rect scissorRect{};                     // in vertex units; drawn only inside (after the projection, pixel-aligned)
  int stencilRef = 0;                     // draw only where the stencil equals this (0 with Keep: no test)
  StencilOp stencilOp = StencilOp::Keep;  // what passing fragments do to the stencil
  bool colorWrite = true;                 // false: touch only the stencil (hidden mask graphic)
  constexpr bool operator==(const ClipState&) const = default;
};

struct DrawState {
  Texture texture{};    // empty: white
  Material material{};  // empty: the default sprite material
  int pass = 0;         // shader pass of the material
  BlendMode blend = BlendMode::Alpha;
  ClipState clip{};
  // Same state: the commands can share one draw call.
  [[nodiscard]] bool operator==(const DrawState& o) const {
    return texture == o.texture && material == o.material && pass == o.pass && blend == o.blend && clip == o.clip;
  }
};

struct DrawCommand {
  DrawState state{};
  std::uint32_t firstIndex = 0;  // into DrawList::indices
  std::uint32_t indexCount = 0;  // a multiple of 3
};

// Triangles to draw, in order. Indices are absolute into `vertices`.
struct DrawList {
  std::vector<Vertex> vertices{};
  std::vector<std::uint32_t> indices{};
  std::vector<DrawCommand> commands{};

  void Clear();
  // Appends a mesh whose indices count from its own first vertex; extends the last command
  // when the state is the same.
  void Add(const DrawState& state, std::span<const Vertex> meshVertices, std::span<const std::uint32_t> meshIndices);
  // Appends an axis-aligned quad (two triangles) of one colour.
  void AddQuad(const DrawState& state, Rect position, Rect uv = {0, 0, 1, 1}, Color32 color = {255, 255, 255, 255});
  // Appends a 9-slice of the sprite over position: the borders are drawn at drawnBorder's size
  // (position units; shrunk in proportion when they do not fit), edges and centre stretch.
  void AddSliced(const DrawState& state, const Sprite& sprite, Rect position, Edges drawnBorder,
                 Color32 color = {255, 255, 255, 255});
};

// Counters from BeginFrame to EndFrame (the current frame so far, or the last one).
struct RenderStats {
  int drawCalls = 0;  // glDrawElements calls
  int commands = 0;   // commands and meshes submitted
  int vertices = 0;
  int triangles = 0;
  int targetChanges = 0;  // framebuffer binds
};

// Handed over by the backend once its GL context is current.
struct RendererSetup {
  int screenWidth = 540, screenHeight = 1170;
  // true: the renderer draws the screen into its own framebuffer (headless); false: framebuffer
  // `screenFramebuffer` of the context (a window's default framebuffer is 0).
  bool offscreenScreen = false;
  unsigned screenFramebuffer = 0;
  // A desktop GL 3.3 core context instead of GL ES 3 (shaders get a "#version 330 core" line).
  bool desktopGl = false;
  // Contexts sharing their objects (the backend's upload context) carry one number; 0: none.
  unsigned shareGroup = 0;
};

// The renderer is a static service over the one GL context of the app (main thread only).
class Renderer {
 public:
  // ---- backend use ----
  // Loads the built-in shaders for the current context. Returns false (logged) on failure.
  [[nodiscard]] static bool Attach(const RendererSetup& setup);
  // Frees every GL object (textures, targets, programs) while the context is still current.
  static void Detach();
  [[nodiscard]] static bool Attached();
  // The screen's size in pixels changed (takes effect at the next BeginFrame); the window is the screen.
  static void ResizeScreen(int width, int height);
  // The window's framebuffer has this size (also set in Device). With portraitScreen the screen
  // becomes Device::ScreenInWindow of it and the rest of the window shows the backdrop; without,
  // the screen is the whole window. Takes effect at the next BeginFrame.
  static void ResizeWindow(int width, int height, bool portraitScreen);
  [[nodiscard]] static Vec2 WindowSize();
  // What the window shows beside a screen narrower than it: the sprite aspect-filled over the
  // window. A small copy is kept (at most BackdropSide pixels a side), so the sprite's texture may
  // be released afterwards. The copy is made as the first frame that shows the sides begins, or
  // else as the BackdropDelayFrames-th frame after this call begins (the sprite is held until
  // then), so the first frames of the screen that sets it, which a child waits for, do not pay
  // for it. Main thread; set before the renderer attaches, it waits for it.
  static constexpr float BackdropSide = 512.0f;
  static constexpr int BackdropDelayFrames = 2;
  static void SetBackdrop(const Sprite& sprite);
  static void ClearBackdrop();

  // ---- frame ----
  // Starts a frame on the screen with the default projection, cleared to clearColor.
  static void BeginFrame(Color clearColor = Color::Black());
  // Flushes the frame; every BeginTarget must be ended. Stats become LastFrameStats().
  static void EndFrame();
  [[nodiscard]] static bool InFrame();
  // Waits until the driver has drawn everything sent so far (outside a frame).
  static void Finish();

  // Draws into target until EndTarget (nesting allowed); projection defaults to its pixels.
  static void BeginTarget(const RenderTarget& target, std::optional<Mat4> projection = std::nullopt);
  static void EndTarget();
  // Replaces the projection of the current target (flushes first).
  static void SetProjection(const Mat4& projection);
  [[nodiscard]] static Mat4 Projection();
  // Orthographic projection of a width x height area: bottom-left origin, y up, z ignored.
  [[nodiscard]] static Mat4 PixelProjection(float width, float height);
  // Size of the current target in pixels (the screen outside targets).
  [[nodiscard]] static Vec2 TargetSize();

  // Clears the current target's colour and stencil.
  static void Clear(Color color);
  // Draws one mesh (indices local to `vertices`), batched with the previous draw if compatible.
  static void Draw(const DrawState& state, std::span<const Vertex> vertices, std::span<const std::uint32_t> indices);
  static void Submit(const DrawList& list);
  // One axis-aligned quad.
  static void DrawQuad(const DrawState& state, Rect position, Rect uv = {0, 0, 1, 1},
                       Color32 color = {255, 255, 255, 255});
  // Sends the pending batch to GL.
  static void Flush();

  // Fills the whole of dst with src, where dst texture coordinate uv samples src at uv * scale + offset.
  // Works inside or outside a frame; an empty material copies with BlendMode::Opaque.
  static void CopyTexture(const Texture& src, const RenderTarget& dst, Vec2 scale = {1, 1}, Vec2 offset = {0, 0},
                          const Material& material = {}, int pass = 0);

  [[nodiscard]] static RenderStats CurrentStats();
  [[nodiscard]] static RenderStats LastFrameStats();

  // ---- screen ----
  [[nodiscard]] static Vec2 ScreenSize();
  // The final frame as RGBA8, bottom row first (call after EndFrame, before the backend presents).
  [[nodiscard]] static PixelBuffer ReadScreen();
  // Writes ReadScreen() as a PNG. Logs and returns false when the file cannot be written.
  [[nodiscard]] static bool Screenshot(const std::string& path);
};

}  // namespace platform
