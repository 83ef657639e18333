// Window templates registered in code by name: a builder makes the object tree under a parent.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Object;

class Templates {
 public:
  // Builds the template's objects under parent (null: a root object) and returns the top one.
  using Builder = std::function<Object*(Object* parent)>;

  // Same name replaces the earlier builder.
  static void Register(std::string name, Builder builder);
  static void Unregister(std::string_view name);
  // Removes every template.
  static void Reset();

  // The builder registered under name; nullopt when there is none (the caller logs).
  [[nodiscard]] static std::optional<Builder> Find(std::string_view name);
  // Runs the builder; nullptr when there is none by that name.
  static Object* Instantiate(std::string_view name, Object* parent);
};

}  // namespace platform
