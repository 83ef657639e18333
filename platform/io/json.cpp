/*
 * Wraps nlohmann's ordered_json in a value type whose copies and child lookups share one
 * reference-counted tree. Reads follow a node pointer into that tree; writes go through
 * Impl::Mutable, which first gives the value a tree of its own when others share it. A child from
 * Get or At is therefore a snapshot: changing it leaves the parent as it was until it is Set or
 * Pushed back. ParseJson builds a tree from text after a nesting check, and Dump writes one out. A
 * moved-from Json has no Impl and behaves as null.
 */
#include "platform/io/json.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/log.h"
#include "platform/io/detail/json_depth.h"

namespace platform {

// Ordered so records dump with their fields in the order they were written. Values read out of a
// tree (Get, At, copies) share it and point into it; the first write to a shared value gives it
// a tree of its own. Nothing walks a tree recursively on a read, so deep records cost no stack.
struct Json::Impl {
  // Keeps the whole tree alive, so a value from Get may outlive the Json it came from, and a small
  // child holds on to the full record.
  std::shared_ptr<nlohmann::ordered_json> root;
  const nlohmann::ordered_json* node = nullptr;  // inside *root

  explicit Impl(nlohmann::ordered_json value = {})
      : root(std::make_shared<nlohmann::ordered_json>(std::move(value))), node(root.get()) {}
  Impl(std::shared_ptr<nlohmann::ordered_json> shared, const nlohmann::ordered_json* at)
      : root(std::move(shared)), node(at) {}

  // The value for writing, made private first when it is shared or is part of a larger tree.
  nlohmann::ordered_json& Mutable() {
    // Only the subtree at node is copied, and the copy is finished before root lets go of the old
    // tree. While a child obtained by Get is still alive, the next write to its parent copies the
    // parent's whole value.
    if (node != root.get() || root.use_count() > 1) {
      root = std::make_shared<nlohmann::ordered_json>(*node);
      node = root.get();
    }
    std::atomic_thread_fence(std::memory_order_acquire);  // other owners' reads are over
    return *root;
  }
  // The value to move out of: taken when owned alone, else copied.
  nlohmann::ordered_json Take() {
    // Moving empties *root, so the Impl must not be read afterwards. Set and Push call this on
    // their by-value parameter, which ends with the call.
    if (node == root.get() && root.use_count() == 1) return std::move(*root);
    return *node;
  }
};

namespace {

const nlohmann::ordered_json& NullValue() {
  static const nlohmann::ordered_json null;
  return null;
}

// A field of an object, or nullptr.
const nlohmann::ordered_json* Field(const nlohmann::ordered_json& v, std::string_view key) {
  // The pointer goes into v's tree and stays good only while that tree is unchanged. ordered_json
  // stores fields in a sequence, so the search is linear.
  if (!v.is_object()) return nullptr;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

std::optional<std::int64_t> ToInt64(const nlohmann::ordered_json& v) {
  if (v.is_number_integer()) {
    // Without this test 9223372036854775808, one above the largest int64, would wrap to a negative
    // number.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return v.get<std::int64_t>();
  }
  if (v.is_number_float()) {
    // Whole floats count as integers: 3.0 gives 3, while 3.5, NaN and 1e19 give nothing. The lower
    // bound is itself allowed, since -2^63 fits.
    const double d = v.get<double>();
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

int AsIntOf(const nlohmann::ordered_json* v, int def) {
  if (!v) return def;
  auto n = ToInt64(*v);
  // Out-of-range values give the default and are not clamped: 3000000000 reads as def.
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return def;
  return static_cast<int>(*n);
}
std::int64_t AsInt64Of(const nlohmann::ordered_json* v, std::int64_t def) {
  if (!v) return def;
  return ToInt64(*v).value_or(def);
}
// Takes integers as well as floats, but converts no other type: the string "5" gives def. Integers
// beyond 2^53 may be rounded.
double AsDoubleOf(const nlohmann::ordered_json* v, double def) { return v && v->is_number() ? v->get<double>() : def; }
bool AsBoolOf(const nlohmann::ordered_json* v, bool def) { return v && v->is_boolean() ? v->get<bool>() : def; }
std::string AsStringOf(const nlohmann::ordered_json* v, std::string_view def) {
  return v && v->is_string() ? v->get<std::string>() : std::string(def);
}

}  // namespace

Json::Json() : impl_(std::make_unique<Impl>()) {}
Json::Json(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Json::~Json() = default;
// Copies the two pointers, not the tree, so it is cheap at any size. Copying a moved-from value
// gives a null one.
Json::Json(const Json& other)
    : impl_(other.impl_ ? std::make_unique<Impl>(other.impl_->root, other.impl_->node) : std::make_unique<Impl>()) {}
Json::Json(Json&& other) noexcept = default;
Json& Json::operator=(const Json& other) {
  if (this != &other) {
    impl_ = other.impl_ ? std::make_unique<Impl>(other.impl_->root, other.impl_->node) : std::make_unique<Impl>();
  }
  return *this;
}
Json& Json::operator=(Json&& other) noexcept = default;

Json Json::MakeObject() { return Json(std::make_unique<Impl>(nlohmann::ordered_json::object())); }
Json Json::MakeArray() { return Json(std::make_unique<Impl>(nlohmann::ordered_json::array())); }
Json Json::FromBool(bool value) { return Json(std::make_unique<Impl>(value)); }
Json Json::FromInt(std::int64_t value) { return Json(std::make_unique<Impl>(value)); }
Json Json::FromDouble(double value) { return Json(std::make_unique<Impl>(value)); }
Json Json::FromString(std::string_view value) { return Json(std::make_unique<Impl>(std::string(value))); }

Json Json::FromFloat(float value) {
  // Widening 0.1f gives 0.100000001490116; going through its shortest text gives 0.1.
  char text[32];
  // One byte is held back for the terminator strtod needs. Infinity and NaN survive the trip as
  // words, but Dump later writes them as null.
  auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
  if (ec != std::errc{}) return FromDouble(value);
  *end = '\0';
  return FromDouble(std::strtod(text, nullptr));
}

Json::Type Json::type() const {
  if (!impl_) return Type::Null;
  switch (impl_->node->type()) {
    case nlohmann::ordered_json::value_t::boolean: return Type::Bool;
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
    case nlohmann::ordered_json::value_t::number_float: return Type::Number;
    case nlohmann::ordered_json::value_t::string: return Type::String;
    case nlohmann::ordered_json::value_t::array: return Type::Array;
    case nlohmann::ordered_json::value_t::object: return Type::Object;
    default: return Type::Null;
  }
}

bool Json::AsBool(bool def) const { return AsBoolOf((impl_ ? impl_->node : nullptr), def); }
int Json::AsInt(int def) const { return AsIntOf((impl_ ? impl_->node : nullptr), def); }
std::int64_t Json::AsInt64(std::int64_t def) const { return AsInt64Of((impl_ ? impl_->node : nullptr), def); }
float Json::AsFloat(float def) const { return static_cast<float>(AsDoubleOf((impl_ ? impl_->node : nullptr), def)); }
double Json::AsDouble(double def) const { return AsDoubleOf((impl_ ? impl_->node : nullptr), def); }
std::string Json::AsString(std::string_view def) const { return AsStringOf((impl_ ? impl_->node : nullptr), def); }

// True also for a field holding null, which Get cannot tell from a missing one.
bool Json::Has(std::string_view key) const { return impl_ && Field(*impl_->node, key); }

Json Json::Get(std::string_view key) const {
  const auto* f = impl_ ? Field(*impl_->node, key) : nullptr;
  return f ? Json(std::make_unique<Impl>(impl_->root, f)) : Json();
}

// The keyed getters read the field in place without building a Json for it; a missing field and
// one of the wrong type both give def.
bool Json::GetBool(std::string_view key, bool def) const {
  return AsBoolOf(impl_ ? Field(*impl_->node, key) : nullptr, def);
}
int Json::GetInt(std::string_view key, int def) const {
  return AsIntOf(impl_ ? Field(*impl_->node, key) : nullptr, def);
}
std::int64_t Json::GetInt64(std::string_view key, std::int64_t def) const {
  return AsInt64Of(impl_ ? Field(*impl_->node, key) : nullptr, def);
}
float Json::GetFloat(std::string_view key, float def) const {
  return static_cast<float>(AsDoubleOf(impl_ ? Field(*impl_->node, key) : nullptr, def));
}
double Json::GetDouble(std::string_view key, double def) const {
  return AsDoubleOf(impl_ ? Field(*impl_->node, key) : nullptr, def);
}
std::string Json::GetString(std::string_view key, std::string_view def) const {
  return AsStringOf(impl_ ? Field(*impl_->node, key) : nullptr, def);
}

std::vector<std::string> Json::Keys() const {
  std::vector<std::string> keys;
  if (impl_ && impl_->node->is_object()) {
    for (const auto& [key, value] : impl_->node->items()) keys.push_back(key);
  }
  return keys;
}

void Json::Set(std::string_view key, Json value) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  // Runs before the value is taken, which makes j.Set("k", j) work: the parameter shares j's tree,
  // so j moves to a copy and the old tree becomes the field, with no cycle.
  auto& v = impl_->Mutable();
  if (v.is_null()) v = nlohmann::ordered_json::object();
  PLATFORM_ASSERT(v.is_object(), "Json::Set on a value that is not an object");
  if (!v.is_object()) return;
  // An existing key keeps its place in the order and just gets the new value.
  v[std::string(key)] = value.impl_ ? value.impl_->Take() : nlohmann::ordered_json();
}

bool Json::Erase(std::string_view key) {
  // Checked before Mutable, so erasing an absent key never copies a shared tree.
  if (!impl_ || !Field(*impl_->node, key)) return false;
  auto& v = impl_->Mutable();
  // Searched again because Mutable may have switched to a new tree, where the earlier result would
  // not belong.
  v.erase(v.find(key));
  return true;
}

std::size_t Json::Size() const {
  // The library's own size() gives 1 for strings, numbers and booleans; here they count as 0.
  if (!impl_ || !(impl_->node->is_array() || impl_->node->is_object())) return 0;
  return impl_->node->size();
}

Json Json::At(std::size_t index) const {
  // The const operator[] does not check its index, so the bound is tested here and a bad index
  // gives null.
  if (!impl_ || !impl_->node->is_array() || index >= impl_->node->size()) return Json();
  return Json(std::make_unique<Impl>(impl_->root, &(*impl_->node)[index]));
}

void Json::Push(Json value) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  auto& v = impl_->Mutable();
  // A null value becomes an array on the first Push, as it becomes an object on the first Set.
  if (v.is_null()) v = nlohmann::ordered_json::array();
  PLATFORM_ASSERT(v.is_array(), "Json::Push on a value that is not an array");
  if (!v.is_array()) return;
  v.push_back(value.impl_ ? value.impl_->Take() : nlohmann::ordered_json());
}

std::string Json::Dump(bool compact) const {
  const auto& v = impl_ ? *impl_->node : NullValue();
  // An indent of -1 gives a single line. Invalid UTF-8 is written as the replacement character,
  // where the default handler would throw.
  return v.dump(compact ? -1 : 2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool Json::operator==(const Json& other) const {
  // Field order matters for ordered_json: {"a":1,"b":2} differs from {"b":2,"a":1}.
  return (impl_ ? *impl_->node : NullValue()) == (other.impl_ ? *other.impl_->node : NullValue());
}

namespace Detail {

// Scans once without validating. "[[1]]" exceeds a limit of 1 at its second bracket but not a
// limit of 2. A stray leading "]" lowers the count, but the parser rejects such text at that point
// anyway.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace Detail

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  // The exception-free parser loses the reason, so catch the parse error here instead.
  if (Detail::NestsDeeperThan(text, Detail::MaxJsonDepth)) {
    if (error) *error = "nested deeper than " + std::to_string(Detail::MaxJsonDepth) + " levels";
    return std::nullopt;
  }
  // Text that is malformed, including empty text, lands in the first handler; the second takes
  // other failures such as running out of memory. *error is left alone on success.
  try {
    return Json(std::make_unique<Json::Impl>(nlohmann::ordered_json::parse(text.begin(), text.end())));
  } catch (const nlohmann::ordered_json::exception& e) {
    if (error) *error = e.what();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
  }
  return std::nullopt;
}

}  // namespace platform
