/*
 * Compiles shaders into GL programs and holds the property values that materials draw with. A
 * shader keeps its sources for life, while its programs belong to one context generation: Ensure
 * builds them when GL is usable and builds them again once the generation has moved on. Shaders
 * can therefore be created before a context exists. Created shaders are found by name through a
 * registry. Changes to a material first flush drawing that still uses it, then write to its data.
 */
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/render_internal.h"

namespace platform {
namespace Detail {

namespace {
// Allocated once and not freed, so static destruction at exit does not run shader destructors
// through this map.
std::unordered_map<std::string, std::shared_ptr<ShaderData>>& Registry() {
  static auto* registry = new std::unordered_map<std::string, std::shared_ptr<ShaderData>>();
  return *registry;
}

// GLSL wants #version ahead of any other code, so it is put in front here and shader bodies must
// not bring their own.
std::string Prefix(GLenum stage) {
  std::string p = Context().desktopGl ? "#version 330 core\n" : "#version 300 es\n";
  p += stage == GL_FRAGMENT_SHADER ? "precision mediump float;\n" : "precision highp float;\n";
  return p;
}

// Returns 0 on failure with the reason in log; on success log is left alone and the caller owns
// the stage.
GLuint CompileStage(GLenum stage, const std::string& body, const std::string& shaderName, std::string& log) {
  const std::string full = Prefix(stage) + body;
  const GLuint s = glCreateShader(stage);
  const char* src = full.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log = "[Render] Shader '" + shaderName + "' " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
          " stage does not compile: " + buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

// A uniform the program lacks is cached as -1 too, so GL is asked once per name. The cache sits
// beside its program because locations differ between programs.
GLint ProgramInfo::Location(const std::string& name) {
  auto it = locations.find(name);
  if (it != locations.end()) return it->second;
  const GLint loc = glGetUniformLocation(program, name.c_str());
  locations.emplace(name, loc);
  return loc;
}

ShaderData::ShaderData() { Context().shaders.insert(this); }
ShaderData::~ShaderData() {
  FreeGl();
  Context().shaders.erase(this);
}

void ShaderData::FreeGl() {
  auto& ctx = Context();
  // Programs from an earlier generation are dropped without a GL call: their numbers may now name
  // other objects in the current context.
  if (CanUseGl() && generation == ctx.generation)
    for (auto& p : programs)
      if (p.program) glDeleteProgram(p.program);
  programs.clear();
  // Clearing the flag lets the next Ensure try the sources again.
  failed = false;
}

// True when programs for the current generation are ready, compiling them first if needed. Needs a
// usable GL context; without one it returns false and does not mark the shader as failed.
bool ShaderData::Ensure() {
  auto& ctx = Context();
  if (!CanUseGl()) return false;
  if (generation == ctx.generation && !programs.empty()) return true;
  // A shader that failed is not compiled and logged again on each use; a new generation or FreeGl
  // allows another try.
  if (generation == ctx.generation && failed) return false;
  programs.clear();
  generation = ctx.generation;
  failed = false;
  for (const auto& pass : sources) {
    std::string log;
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, pass.vertex, name, log);
    // Skipped when the vertex stage failed, so log still holds that first error.
    const GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, pass.fragment, name, log) : 0;
    GLuint prog = 0;
    if (vs && fs) {
      prog = glCreateProgram();
      glAttachShader(prog, vs);
      glAttachShader(prog, fs);
      // Attribute bindings take effect at link time, so they must come before glLinkProgram. They
      // give 0, 1, 2 to vertex sources that declare these inputs without a layout location.
      glBindAttribLocation(prog, 0, "a_position");
      glBindAttribLocation(prog, 1, "a_uv");
      glBindAttribLocation(prog, 2, "a_color");
      glLinkProgram(prog);
      GLint ok = 0;
      glGetProgramiv(prog, GL_LINK_STATUS, &ok);
      if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(prog, sizeof buf, nullptr, buf);
        log = "[Render] Shader '" + name + "' does not link: " + buf;
        glDeleteProgram(prog);
        prog = 0;
      }
    }
    // The stages are no longer needed after linking; GL keeps an attached one alive until its
    // program is deleted.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!prog) {
      LogError(log);
      // All passes or none: if the second fails, the first one's program goes too. On success
      // programs therefore line up with sources, index for index.
      for (auto& p : programs) glDeleteProgram(p.program);
      programs.clear();
      failed = true;
      return false;
    }
    ProgramInfo info;
    info.program = prog;
    // A uniform the shader does not use gives -1, which glUniform calls ignore.
    info.projection = glGetUniformLocation(prog, "u_projection");
    info.mainTex = glGetUniformLocation(prog, "u_mainTex");
    info.mainTexSize = glGetUniformLocation(prog, "u_mainTexSize");
    info.alphaClip = glGetUniformLocation(prog, "u_alphaClip");
    programs.push_back(std::move(info));
  }
  return !programs.empty();
}

// Out-of-range passes are clamped: with two passes, 5 gives pass 1 and -1 gives pass 0. The
// pointer goes into programs, so it is good only until they are freed or rebuilt; null means the
// shader cannot be used now.
ProgramInfo* ShaderData::Program(int pass) {
  if (!Ensure()) return nullptr;
  const int i = std::clamp(pass, 0, static_cast<int>(programs.size()) - 1);
  return &programs[static_cast<std::size_t>(i)];
}

// The comparison is <=, so a threshold of 0 still drops fully transparent fragments. A discarded
// fragment writes neither colour nor stencil, which lets a mask follow its picture's shape.
const char* const DefaultFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
uniform float u_alphaClip;
out vec4 fragColor;
void main() {
  vec4 c = texture(u_mainTex, v_uv) * v_color;
  if (c.a <= u_alphaClip) discard;
  fragColor = c;
}
)";

// Same colour as DefaultFragment but without discard, so fully transparent fragments also reach
// blending and the stencil.
const char* const UnclippedFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
out vec4 fragColor;
void main() {
  fragColor = texture(u_mainTex, v_uv) * v_color;
}
)";

// Shares the default shader's name but stays out of the registry, so Find does not return it and
// CreateBuiltInShaders has to compile it separately.
ShaderData& UnclippedSpriteShader() {
  static auto* shader = [] {
    auto* d = new ShaderData();
    d->name = "Sprite/Default";
    d->sources = {{Shader::StandardVertexSource(), UnclippedFragment}};
    return d;
  }();
  return *shader;
}

void CreateBuiltInShaders() {
  (void)Shader::DefaultSprite();
  // Also compiles shaders created before the context was ready. Ensure logs a failure itself, and
  // one bad shader does not stop the rest.
  for (auto& [name, data] : Registry()) data->Ensure();
  UnclippedSpriteShader().Ensure();
}

}  // namespace Detail

const std::string& Shader::StandardVertexSource() {
  static const std::string src = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_projection * vec4(a_position, 1.0);
}
)";
  return src;
}

std::optional<Shader> Shader::Create(std::string name, std::vector<ShaderPassSource> passes) {
  if (passes.empty()) {
    LogError("[Render] Shader '" + name + "' has no passes");
    return std::nullopt;
  }
  auto d = std::make_shared<Detail::ShaderData>();
  d->name = std::move(name);
  d->sources = std::move(passes);
  // With GL usable, a bad shader is refused before it reaches the registry. Without it the shader
  // is accepted uncompiled, and errors show up at a later Ensure.
  if (Detail::CanUseGl() && !d->Ensure()) return std::nullopt;
  // A repeated name replaces the entry for later Find calls.
  Detail::Registry()[d->name] = d;
  return Shader(std::move(d));
}

std::optional<Shader> Shader::Find(std::string_view name) {
  // Answered ahead of the registry, so a shader created under this name does not take the
  // default's place, and the default is made here if nothing has used it yet.
  if (name == "Sprite/Default") return DefaultSprite();
  auto it = Detail::Registry().find(std::string(name));
  if (it == Detail::Registry().end()) return std::nullopt;
  return Shader(it->second);
}

Shader Shader::DefaultSprite() {
  static const Shader shader = [] {
    auto d = std::make_shared<Detail::ShaderData>();
    d->name = "Sprite/Default";
    d->sources = {{StandardVertexSource(), Detail::DefaultFragment}};
    Detail::Registry()[d->name] = d;
    return Shader(d);
  }();
  return shader;
}

const std::string& Shader::name() const {
  static const std::string empty;
  return data_ ? data_->name : empty;
}
// Counts sources, not programs, so the number is right before compilation as well.
int Shader::passCount() const { return data_ ? static_cast<int>(data_->sources.size()) : 0; }

// ---- Material ----

Material Material::Create(Shader shader, std::string name) {
  auto d = std::make_shared<Detail::MaterialData>();
  d->shader = shader ? std::move(shader) : Shader::DefaultSprite();
  d->name = std::move(name);
  return Material(std::move(d));
}

Material Material::DefaultSprite() {
  static const Material m = Create(Shader::DefaultSprite(), "Sprite/Default");
  return m;
}

// Copies name, shader and properties, so later sets on the clone leave this material alone. An
// empty material yields one with the default shader and no properties.
Material Material::Clone() const {
  auto d =
      std::make_shared<Detail::MaterialData>(data_ ? *data_ : Detail::MaterialData{Shader::DefaultSprite(), {}, {}});
  return Material(std::move(d));
}

namespace {
template <typename T>
void SetValue(const std::shared_ptr<Detail::MaterialData>& d, const std::string& property, T value) {
  PLATFORM_ASSERT(d != nullptr, "Material property set on an empty material");
  if (!d) return;
  // Must come before the write: triangles already batched with this material have to be drawn with
  // the old value.
  Detail::FlushIfUsing(d.get());
  d->properties[property] = MaterialValue(std::move(value));
}
template <typename T>
const T* GetValue(const Detail::MaterialData* d, std::string_view property) {
  if (!d) return nullptr;
  auto it = d->properties.find(property);
  // A value of another type counts as missing: GetFloat on a property set as a colour returns the
  // fallback.
  return it == d->properties.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

void Material::SetFloat(const std::string& property, float value) { SetValue(data_, property, value); }
// Stored as a Vec4, so GetVector reads r, g, b, a as x, y, z, w, and GetColor reads what SetVector
// wrote.
void Material::SetColor(const std::string& property, Color c) { SetValue(data_, property, Vec4{c.r, c.g, c.b, c.a}); }
void Material::SetVector(const std::string& property, Vec4 value) { SetValue(data_, property, value); }
void Material::SetTexture(const std::string& property, Texture value) { SetValue(data_, property, std::move(value)); }

bool Material::HasProperty(std::string_view property) const {
  return data_ && data_->properties.find(property) != data_->properties.end();
}
float Material::GetFloat(std::string_view property, float fallback) const {
  const float* v = GetValue<float>(data_.get(), property);
  return v ? *v : fallback;
}
Color Material::GetColor(std::string_view property, Color fallback) const {
  const Vec4* v = GetValue<Vec4>(data_.get(), property);
  return v ? Color{v->x, v->y, v->z, v->w} : fallback;
}
Vec4 Material::GetVector(std::string_view property, Vec4 fallback) const {
  const Vec4* v = GetValue<Vec4>(data_.get(), property);
  return v ? *v : fallback;
}
Texture Material::GetTexture(std::string_view property) const {
  const Texture* v = GetValue<Texture>(data_.get(), property);
  return v ? *v : Texture{};
}

const Shader& Material::shader() const {
  static const Shader none;
  return data_ ? data_->shader : none;
}
// Properties are kept across the change. An empty shader selects the default one; an empty
// material ignores the call.
void Material::SetShader(Shader shader) {
  if (!data_) return;
  Detail::FlushIfUsing(data_.get());
  data_->shader = shader ? std::move(shader) : Shader::DefaultSprite();
}
const std::string& Material::name() const {
  static const std::string empty;
  return data_ ? data_->name : empty;
}
// Refers to the live map, so later sets show through it.
const std::map<std::string, MaterialValue, std::less<>>& Material::properties() const {
  static const std::map<std::string, MaterialValue, std::less<>> none;
  return data_ ? data_->properties : none;
}

}  // namespace platform
