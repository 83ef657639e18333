// JSON values for plain records. Nothing here throws: a wrong type or a missing field reads as
// the default the caller gives, and text that does not parse gives nullopt.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One JSON value (null, bool, number, string, array or object). Copies behave as deep copies,
// but copies and the values Get and At give share the tree until one of them is written, so
// reading a field never copies its subtree. Object fields keep the order they were written or parsed in.
class Json {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  Json();  // null
  ~Json();
  Json(const Json& other);
  Json(Json&& other) noexcept;
  Json& operator=(const Json& other);
  Json& operator=(Json&& other) noexcept;

  [[nodiscard]] static Json MakeObject();
  [[nodiscard]] static Json MakeArray();
  [[nodiscard]] static Json FromBool(bool value);
  [[nodiscard]] static Json FromInt(std::int64_t value);
  // Stored as the shortest decimal that reads back as the same float (0.1f dumps as 0.1).
  [[nodiscard]] static Json FromFloat(float value);
  [[nodiscard]] static Json FromDouble(double value);
  [[nodiscard]] static Json FromString(std::string_view value);

  [[nodiscard]] Type type() const;
  [[nodiscard]] bool IsNull() const { return type() == Type::Null; }
  [[nodiscard]] bool IsObject() const { return type() == Type::Object; }
  [[nodiscard]] bool IsArray() const { return type() == Type::Array; }

  // This value read as a scalar; a wrong type gives the default. Integers accept numbers with no
  // fraction that fit; floats accept any number.
  [[nodiscard]] bool AsBool(bool defaultValue = false) const;
  [[nodiscard]] int AsInt(int defaultValue = 0) const;
  [[nodiscard]] std::int64_t AsInt64(std::int64_t defaultValue = 0) const;
  [[nodiscard]] float AsFloat(float defaultValue = 0) const;
  [[nodiscard]] double AsDouble(double defaultValue = 0) const;
  [[nodiscard]] std::string AsString(std::string_view defaultValue = {}) const;

  // Object fields. On anything but an object, Has is false and the getters give the default.
  [[nodiscard]] bool Has(std::string_view key) const;
  [[nodiscard]] Json Get(std::string_view key) const;  // the field (shared, not copied); null when absent
  [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue = false) const;
  [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
  [[nodiscard]] std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) const;
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0) const;
  [[nodiscard]] double GetDouble(std::string_view key, double defaultValue = 0) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  [[nodiscard]] std::vector<std::string> Keys() const;

  // Setters turn a null value into an object; on an array or scalar they are misuse (assert).
  void Set(std::string_view key, Json value);
  void SetBool(std::string_view key, bool value) { Set(key, FromBool(value)); }
  void SetInt(std::string_view key, std::int64_t value) { Set(key, FromInt(value)); }
  void SetFloat(std::string_view key, float value) { Set(key, FromFloat(value)); }
  void SetDouble(std::string_view key, double value) { Set(key, FromDouble(value)); }
  void SetString(std::string_view key, std::string_view value) { Set(key, FromString(value)); }
  // Removes a field; false when there was none.
  bool Erase(std::string_view key);

  // Elements of an array (fields of an object); 0 for anything else.
  [[nodiscard]] std::size_t Size() const;
  // Element i of an array (shared, not copied); null when out of range or not an array.
  [[nodiscard]] Json At(std::size_t index) const;
  // Appends to an array; a null value becomes an array first; anything else is misuse (assert).
  void Push(Json value);

  // JSON text: compact on one line, or indented by two spaces. Invalid UTF-8 becomes U+FFFD.
  [[nodiscard]] std::string Dump(bool compact = true) const;

  [[nodiscard]] bool operator==(const Json& other) const;

 private:
  struct Impl;
  explicit Json(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;  // null only after a move; reads as a null value
  friend std::optional<Json> ParseJson(std::string_view, std::string*);
};

// Parses JSON text. On failure returns nullopt and, when error is given, the parser's reason.
// Arrays and objects nested deeper than 64 levels are refused.
[[nodiscard]] std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace platform
