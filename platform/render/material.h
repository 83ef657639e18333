// Shaders and materials.
//
// Shaders are GLSL ES 3.00 (write the sources without a #version line; the renderer adds it).
// Every pass sees these inputs (set by the renderer for each batch):
//   in vec3 a_position;  // location 0, target units transformed by u_projection
//   in vec2 a_uv;        // location 1
//   in vec4 a_color;     // location 2, vertex colour (0..1, straight alpha)
//   uniform mat4 u_projection;
//   uniform sampler2D u_mainTex;  // the draw command's texture (white when it has none)
//   uniform vec4 u_mainTexSize;   // (1/width, 1/height, width, height)
//   uniform float u_alphaClip;    // stencil writes discard fragments with alpha <= this; -1 otherwise
// A material's properties are uniforms of the same name: float, vec4 (colours and vectors) and
// sampler2D (textures; bound to units 1 and up). Properties the shader lacks are ignored.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

// How a fragment of colour src (rgb, alpha a) combines with the target colour dst.
enum class BlendMode {
  Alpha,          // straight alpha over: rgb = src*a + dst*(1-a), alpha = a + dstA*(1-a)
  Premultiplied,  // premultiplied over:  rgb = src + dst*(1-a),   alpha = a + dstA*(1-a)
  Additive,       // rgb = dst + src*a, alpha = dstA + a (clamped)
  Erase,          // dst alpha *= 1 - a; rgb kept (painting an eraser into a layer)
  Mask,           // dst *= a, every channel (keeps the target only where src is opaque)
  Opaque,         // dst = src (copies)
};

struct ShaderPassSource {
  std::string vertex{};    // GLSL ES 3.00 vertex stage body (no #version)
  std::string fragment{};  // GLSL ES 3.00 fragment stage body (no #version); write `out vec4 fragColor;`
};

namespace Detail {
struct ShaderData;
struct MaterialData;
}  // namespace Detail

// A named program with one or more passes. Shared by handle.
class Shader {
 public:
  Shader() = default;
  // Creates and registers the shader under its name (replacing one of the same name). With a GL
  // context it compiles at once and returns nullopt (with the GL log) on a compile or link error;
  // without one it compiles at first use.
  [[nodiscard]] static std::optional<Shader> Create(std::string name, std::vector<ShaderPassSource> passes);
  // A registered shader, or nullopt. The default sprite shader is "Sprite/Default".
  [[nodiscard]] static std::optional<Shader> Find(std::string_view name);
  [[nodiscard]] static Shader DefaultSprite();

  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] int passCount() const;
  [[nodiscard]] explicit operator bool() const { return data_ != nullptr; }
  [[nodiscard]] bool operator==(const Shader& o) const { return data_ == o.data_; }
  [[nodiscard]] const Detail::ShaderData* data() const { return data_.get(); }

  // The standard vertex stage (position, uv and colour through u_projection) for shaders that
  // only change the fragment stage. It writes `out vec2 v_uv; out vec4 v_color;`.
  [[nodiscard]] static const std::string& StandardVertexSource();

 private:
  explicit Shader(std::shared_ptr<Detail::ShaderData> d) : data_(std::move(d)) {}
  std::shared_ptr<Detail::ShaderData> data_;
};

using MaterialValue = std::variant<float, Vec4, Texture>;

// A shader with named property values. Shared by handle: copies edit the same material
// (use Clone for an independent one). An empty handle means the default sprite material.
class Material {
 public:
  Material() = default;
  [[nodiscard]] static Material Create(Shader shader, std::string name = {});
  // The shared default sprite material.
  [[nodiscard]] static Material DefaultSprite();
  // A new material with the same shader and a copy of the properties.
  [[nodiscard]] Material Clone() const;

  void SetFloat(const std::string& property, float value);
  void SetColor(const std::string& property, Color value);
  void SetVector(const std::string& property, Vec4 value);
  void SetTexture(const std::string& property, Texture value);
  [[nodiscard]] bool HasProperty(std::string_view property) const;
  // Reads a property; the fallback when absent or of another kind.
  [[nodiscard]] float GetFloat(std::string_view property, float fallback = 0) const;
  [[nodiscard]] Color GetColor(std::string_view property, Color fallback = {}) const;
  [[nodiscard]] Vec4 GetVector(std::string_view property, Vec4 fallback = {}) const;
  [[nodiscard]] Texture GetTexture(std::string_view property) const;

  [[nodiscard]] const Shader& shader() const;
  void SetShader(Shader shader);
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] const std::map<std::string, MaterialValue, std::less<>>& properties() const;

  [[nodiscard]] explicit operator bool() const { return data_ != nullptr; }
  [[nodiscard]] bool operator==(const Material& o) const { return data_ == o.data_; }
  [[nodiscard]] const Detail::MaterialData* data() const { return data_.get(); }

 private:
  explicit Material(std::shared_ptr<Detail::MaterialData> d) : data_(std::move(d)) {}
  std::shared_ptr<Detail::MaterialData> data_;
};

}  // namespace platform
