#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct SinkEntry {
  int id;
  LogSink sink;
};

struct LogState {
  std::mutex mutex;  // the ads SDK's worker threads may log
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool toStderr = true;
  AssertHandler assertHandler;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::vector<SinkEntry> sinks;
  bool toStderr;
  {
    std::lock_guard lock(s.mutex);
    sinks = s.sinks;
    toStderr = s.toStderr;
  }
  if (toStderr) {
    std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
  }
  for (auto& e : sinks) e.sink(level, line);
}

int AddLogSink(LogSink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.push_back({id, std::move(sink)});
  return id;
}

void RemoveLogSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void SetLogToStderr(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

void SetAssertHandler(AssertHandler handler) { State().assertHandler = std::move(handler); }

void AssertFailed(std::string_view message) {
  Log(LogLevel::Error, std::string("[Engine] Misuse: ") + std::string(message));
  if (State().assertHandler) {
    State().assertHandler(message);
    return;
  }
  std::abort();
}

}  // namespace platform
