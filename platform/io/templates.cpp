/*
 * Keeps builder functions in one process-wide map by name and runs the one asked for to create a
 * window's object tree.
 */
#include "platform/io/templates.h"

#include <map>

namespace platform {
namespace {

std::map<std::string, Templates::Builder, std::less<>>& Registry() {
  static std::map<std::string, Templates::Builder, std::less<>> registry;
  return registry;
}

}  // namespace

void Templates::Register(std::string name, Builder builder) {
  Registry().insert_or_assign(std::move(name), std::move(builder));
}

void Templates::Unregister(std::string_view name) {
  auto& r = Registry();
  if (auto it = r.find(name); it != r.end()) r.erase(it);
}

void Templates::Reset() { Registry().clear(); }

std::optional<Templates::Builder> Templates::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  // A name registered with an empty function counts as absent, since calling an empty
  // std::function throws.
  if (it == r.end() || !it->second) return std::nullopt;
  // Returned as a copy, so a running builder outlives its own removal from the map.
  return it->second;
}

Object* Templates::Instantiate(std::string_view name, Object* parent) {
  auto builder = Find(name);
  return builder ? (*builder)(parent) : nullptr;
}

}  // namespace platform
