/*
 * Tests Json as a value: ParseJson turns text into a tree, typed getters read it with a default
 * for what is absent or of another type, setters edit it, and Dump writes it back. Copies and
 * values read out of a tree are checked by writing to one and reading the others, since sharing
 * must never show. The failure paths cover text that does not parse, nesting past the limit,
 * invalid UTF-8 and writes into a value of the wrong kind.
 */
#include "platform/io/json.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "io_test_support.h"

namespace platform {
namespace {

using IoTesting::LogCapture;

constexpr std::string_view RecordJson = R"({
  "nombre": "Fenlora",
  "version": 3,
  "grande": 9007199254740993,
  "escala": 1.5,
  "entero-con-punto": 4.0,
  "activa": true,
  "vacio": null,
  "idiomas": ["es", "en", "pt"],
  "tienda": {"url": "https://example.org/app", "puntos": [1, 2]}
})";

TEST(Json, ValueTraits) {
  // Checked at compile time. A move that cannot throw lets std::vector move its elements when it
  // grows instead of copying them.
  static_assert(std::is_copy_constructible_v<Json> && std::is_nothrow_move_constructible_v<Json>);
  static_assert(std::is_nothrow_move_assignable_v<Json>);
}

TEST(Json, ReadsFieldsOfARecord) {
  auto doc = ParseJson(RecordJson);
  ASSERT_TRUE(doc.has_value());
  EXPECT_TRUE(doc->IsObject());
  EXPECT_EQ(doc->GetString("nombre"), "Fenlora");
  EXPECT_EQ(doc->GetInt("version"), 3);
  // This is 2^53 + 1, the first positive integer a double cannot hold. A detour through double
  // would give 9007199254740992.
  EXPECT_EQ(doc->GetInt64("grande"), 9007199254740993);
  EXPECT_FLOAT_EQ(doc->GetFloat("escala"), 1.5f);
  EXPECT_DOUBLE_EQ(doc->GetDouble("version"), 3.0);  // an integer reads as a float too
  EXPECT_EQ(doc->GetInt("entero-con-punto"), 4);     // a number with no fraction reads as an integer
  EXPECT_TRUE(doc->GetBool("activa"));
  EXPECT_TRUE(doc->Has("vacio"));
  EXPECT_TRUE(doc->Get("vacio").IsNull());
  EXPECT_EQ(doc->Keys(), (std::vector<std::string>{"nombre", "version", "grande", "escala", "entero-con-punto",
                                                   "activa", "vacio", "idiomas", "tienda"}));

  const Json idiomas = doc->Get("idiomas");
  ASSERT_TRUE(idiomas.IsArray());
  ASSERT_EQ(idiomas.Size(), 3u);
  EXPECT_EQ(idiomas.At(0).AsString(), "es");
  EXPECT_EQ(idiomas.At(2).AsString(), "pt");
  // An index past the end reads as null, so callers need no bounds check.
  EXPECT_TRUE(idiomas.At(3).IsNull());

  const Json tienda = doc->Get("tienda");
  EXPECT_EQ(tienda.GetString("url"), "https://example.org/app");
  EXPECT_EQ(tienda.Get("puntos").At(1).AsInt(), 2);
}

TEST(Json, WrongTypesAndMissingFieldsReadTheDefault) {
  auto doc = ParseJson(RecordJson).value();
  struct Case {
    const char* key;
    bool hasInt, hasFloat, hasBool, hasString;
  };
  const std::vector<Case> cases = {
      {"nombre", false, false, false, true},  {"version", true, true, false, false},
      {"grande", false, true, false, false},  // does not fit an int
      {"escala", false, true, false, false},  {"activa", false, false, true, false},
      {"vacio", false, false, false, false},  {"idiomas", false, false, false, false},
      {"tienda", false, false, false, false}, {"no-existe", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The defaults are values the record does not hold, so any other result means the field was
    // really read: "version" gives 3, not -7, while "nombre" gives back -7.
    EXPECT_EQ(doc.GetInt(c.key, -7) != -7, c.hasInt);
    EXPECT_EQ(doc.GetFloat(c.key, -7.5f) != -7.5f, c.hasFloat);
    // A bool has no spare value to serve as a marker, so it is read with both defaults. An
    // unreadable field gives false || !true, which is false; a stored true or false makes one side
    // true.
    EXPECT_EQ(doc.GetBool(c.key, false) || !doc.GetBool(c.key, true), c.hasBool);
    EXPECT_EQ(doc.GetString(c.key, "?") != "?", c.hasString);
  }
  // Reading fields of something that is not an object is just a default too.
  const Json list = doc.Get("idiomas");
  EXPECT_FALSE(list.Has("x"));
  EXPECT_EQ(list.GetInt("x", 5), 5);
  EXPECT_EQ(list.Get("x").AsString("d"), "d");
  EXPECT_EQ(doc.Get("nombre").Size(), 0u);
  EXPECT_TRUE(doc.Get("nombre").At(0).IsNull());
  EXPECT_EQ(Json().GetString("a", "b"), "b");
}

TEST(Json, TextThatDoesNotParseGivesNothingAndAReason) {
  // The text with \xff is well-formed JSON around a byte that is never valid in UTF-8, so encoding
  // is checked as well as syntax.
  for (const char* text : {"", "{", "[1,]", "{\"a\":}", "nul", "{\"a\": 1} trailing", "\"\xff\"", "{'a': 1}"}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(ParseJson(text, &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ParseJson(text).has_value());
  }
  // Scalars and lists are documents too.
  EXPECT_EQ(ParseJson("42")->AsInt(), 42);
  EXPECT_EQ(ParseJson("[]")->Size(), 0u);
}

TEST(Json, BuildsAndDumpsRecordsInFieldOrder) {
  Json doc;
  // A new Json is null; the first Set turns it into an object, just as the first Push below turns
  // tags into a list.
  doc.SetString("nombre", "Ana");
  doc.SetInt("edad", 7);
  doc.SetFloat("escala", 0.1f);
  doc.SetBool("activa", false);
  Json tags;
  tags.Push(Json::FromString("a"));
  tags.Push(Json::FromInt(2));
  tags.Push(Json());
  doc.Set("tags", tags);
  doc.Set("vacio", Json::MakeObject());
  doc.Set("lista", Json::MakeArray());
  // The float must print as 0.1; widened to double and printed in full it would be
  // 0.10000000149011612.
  EXPECT_EQ(doc.Dump(),
            R"({"nombre":"Ana","edad":7,"escala":0.1,"activa":false,"tags":["a",2,null],"vacio":{},"lista":[]})");

  doc.SetInt("edad", 8);  // replaces in place
  EXPECT_TRUE(doc.Erase("activa"));
  EXPECT_FALSE(doc.Erase("activa"));
  EXPECT_EQ(doc.Dump(), R"({"nombre":"Ana","edad":8,"escala":0.1,"tags":["a",2,null],"vacio":{},"lista":[]})");
  EXPECT_EQ(Json::FromString("x").Dump(false), "\"x\"");
  // Passing false gives the indented form, two spaces a level, where the default is a single line.
  EXPECT_EQ(ParseJson(R"({"a":[1]})")->Dump(false), "{\n  \"a\": [\n    1\n  ]\n}");

  auto back = ParseJson(doc.Dump());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, doc);
  EXPECT_FLOAT_EQ(back->GetFloat("escala"), 0.1f);
}

TEST(Json, CopiesAreDeepAndMovedFromValuesReadAsNull) {
  Json a = ParseJson(R"({"x": {"y": 1}})").value();
  Json b = a;
  b.SetInt("z", 2);
  EXPECT_FALSE(a.Has("z"));
  Json inner = a.Get("x");
  inner.SetInt("y", 5);
  // inner was written after being read out of a, so a must still hold 1.
  EXPECT_EQ(a.Get("x").GetInt("y"), 1);

  Json moved = std::move(a);
  EXPECT_EQ(moved.Get("x").GetInt("y"), 1);
  EXPECT_TRUE(a.IsNull());  // NOLINT: reading a moved-from value is defined here
  EXPECT_EQ(a.Dump(), "null");
  // A moved-from value is an ordinary null and can be built up again.
  a.SetInt("again", 1);
  EXPECT_EQ(a.GetInt("again"), 1);
}

// Values read out of a tree share it; writing to any of them (or to the tree) leaves the others
// as they were, in every order.
TEST(Json, ReadValuesShareTheTreeUntilOneIsWritten) {
  Json doc = ParseJson(R"({"lista": [{"n": 1}, {"n": 2}], "x": {"y": {"z": 3}}})").value();
  Json lista = doc.Get("lista");
  Json primero = lista.At(0);
  Json z = doc.Get("x").Get("y");
  doc.SetInt("nuevo", 1);  // the tree is written while views of it live
  // lista, primero and z must outlive this: removing the branch from doc may not take away what
  // they still refer to.
  doc.Erase("lista");
  EXPECT_EQ(lista.Size(), 2u);
  EXPECT_EQ(primero.GetInt("n"), 1);
  EXPECT_EQ(z.GetInt("z"), 3);
  primero.SetInt("n", 10);
  // primero came out of lista, yet its new value 10 must not show there.
  EXPECT_EQ(lista.At(0).GetInt("n"), 1);
  lista.Push(Json::FromInt(3));
  EXPECT_EQ(lista.Size(), 3u);
  EXPECT_FALSE(doc.Has("lista"));
  EXPECT_EQ(doc.Get("x").Get("y").GetInt("z"), 3);
  Json copia = z;
  z.SetInt("z", 4);
  EXPECT_EQ(copia.GetInt("z"), 3);
  Json padre = Json::MakeObject();
  padre.Set("hijo", copia);  // a shared value is copied in, the original stays
  copia.SetInt("z", 5);
  EXPECT_EQ(padre.Get("hijo").GetInt("z"), 3);
  // "nuevo" was added after "x" and "lista", so erasing "lista" leaves "x" first.
  EXPECT_EQ(doc.Dump(), R"({"x":{"y":{"z":3}},"nuevo":1})");
}

// Nesting is limited when parsing: 64 levels read (and walk down by Get and At, which copy no
// subtree), 65 and 10,000 are refused with the reason, strings holding brackets do not count.
TEST(Json, NestingDeeperThan64LevelsIsRefused) {
  // Wraps the number 1 in the given count of levels: two with '[' give [[1]], two with '{' give
  // {"a": {"a": 1}}.
  auto nested = [](int levels, char open, char close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open == '{' ? std::string("{\"a\": ") : std::string(1, open);
    text += "1";
    text += std::string(static_cast<std::size_t>(levels), close);
    return text;
  };
  auto objects = ParseJson(nested(64, '{', '}'));
  ASSERT_TRUE(objects);
  Json at = *objects;
  // Each step overwrites the parent with its own child, so the child must stay alive while the
  // parent is released.
  for (int i = 0; i < 64; ++i) at = at.Get("a");
  EXPECT_EQ(at.AsInt(), 1);
  auto arrays = ParseJson(nested(64, '[', ']'));
  ASSERT_TRUE(arrays);
  Json item = *arrays;
  for (int i = 0; i < 64; ++i) item = item.At(0);
  EXPECT_EQ(item.AsInt(), 1);
  for (int levels : {65, 10000}) {
    for (char open : {'[', '{'}) {
      std::string error;
      EXPECT_FALSE(ParseJson(nested(levels, open, open == '[' ? ']' : '}'), &error)) << levels;
      EXPECT_EQ(error, "nested deeper than 64 levels");
    }
  }
  // The string also holds an escaped quote before its last bracket. A level counter that took that
  // quote for the end of the string would misread the rest.
  EXPECT_TRUE(ParseJson(R"({"s": ")" + std::string(1000, '[') + R"(\"]"})"));
}

TEST(Json, InvalidUtf8DumpsWithReplacementInsteadOfThrowing) {
  Json doc;
  // The literal is split because a hex escape takes every hex digit that follows, so "\xffb" would
  // be read as one escape. The bad byte comes out as EF BF BD, which is U+FFFD in UTF-8.
  doc.SetString("texto", std::string("a\xff"
                                     "b"));
  EXPECT_EQ(doc.Dump(),
            "{\"texto\":\"a\xEF\xBF\xBD"
            "b\"}");
}

TEST(Json, WritingIntoAScalarOrListIsMisuse) {
  std::vector<std::string> asserts;
  // The handler collects messages in a local vector by reference, so it is taken off again before
  // that vector goes out of scope.
  SetAssertHandler([&](std::string_view m) { asserts.emplace_back(m); });
  LogCapture log;
  Json list = Json::MakeArray();
  list.SetInt("a", 1);
  Json number = Json::FromInt(3);
  number.Push(Json());
  SetAssertHandler(nullptr);
  ASSERT_EQ(asserts.size(), 2u);
  EXPECT_NE(asserts[0].find("Json::Set"), std::string::npos);
  EXPECT_NE(asserts[1].find("Json::Push"), std::string::npos);
  // A refused write leaves the value as it was.
  EXPECT_EQ(list.Dump(), "[]");
  EXPECT_EQ(number.Dump(), "3");
}

}  // namespace
}  // namespace platform
