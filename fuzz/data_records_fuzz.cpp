// Data records and settings files: parsed, walked to every leaf through Get and At (as the
// records' readers do), copied, written to and dumped; and read as the ads settings.
#include "fuzz/fuzz_support.h"
#include "platform/ads/simulated_ads.h"
#include "platform/io/json.h"

namespace {

std::size_t Walk(const platform::Json& j, int depth) {
  std::size_t leaves = 0;
  if (j.IsObject()) {
    for (const std::string& key : j.Keys()) leaves += Walk(j.Get(key), depth + 1);
    (void)j.GetString("clip");
    (void)j.GetInt("vueltas", 1);
    (void)j.GetFloat("volumen", 1);
  } else if (j.IsArray()) {
    for (std::size_t i = 0; i < j.Size(); ++i) leaves += Walk(j.At(i), depth + 1);
  } else {
    (void)j.AsString();
    (void)j.AsInt64();
    (void)j.AsDouble();
    ++leaves;
  }
  return leaves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fenlora::Fuzz::QuietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto j = platform::ParseJson(text)) {
    (void)Walk(*j, 0);
    platform::Json copy = *j;
    const platform::Json view = j->Get("canciones");
    if (copy.IsObject()) copy.SetInt("fuzz", 1);
    if (copy.IsArray()) copy.Push(view);
    (void)copy.Dump();
    (void)(copy == *j);
    (void)j->Dump(false);
  }
  (void)platform::SimulatedAds::ParseSettings(text);
  return 0;
}
