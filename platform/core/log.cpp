#include "platform/core/log.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct SinkEntry {
  int id;
  LogSink sink;
  int calls = 0;  // calls running now, on any thread
  bool removed = false;
};

struct LogState {
  std::mutex mutex;  // the ads SDK's worker threads may log
  std::condition_variable callEnded;
  std::vector<std::shared_ptr<SinkEntry>> sinks;
  int nextId = 1;
  bool toStderr = true;
  AssertHandler assertHandler;
};

LogState& State() {
  static LogState state;
  return state;
}

// Sinks this thread is inside, so that a sink removing itself (or one whose call logs and
// removes) does not wait for its own call.
thread_local std::vector<const SinkEntry*> callingSinks;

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
  std::vector<std::shared_ptr<SinkEntry>> sinks;
  bool toStderr;
  {
    std::lock_guard lock(s.mutex);
    sinks = s.sinks;
    toStderr = s.toStderr;
  }
  if (toStderr) { std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data()); }
  for (auto& e : sinks) {
    {
      std::lock_guard lock(s.mutex);
      if (e->removed) continue;  // removed since the copy: its owner may be gone
      ++e->calls;
    }
    callingSinks.push_back(e.get());
    e->sink(level, line);
    callingSinks.pop_back();
    std::lock_guard lock(s.mutex);
    --e->calls;
    s.callEnded.notify_all();
  }
}

int AddLogSink(LogSink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.push_back(std::make_shared<SinkEntry>(SinkEntry{id, std::move(sink)}));
  return id;
}

void RemoveLogSink(int id) {
  LogState& s = State();
  std::unique_lock lock(s.mutex);
  auto it = std::find_if(s.sinks.begin(), s.sinks.end(), [id](const auto& e) { return e->id == id; });
  if (it == s.sinks.end()) return;
  const std::shared_ptr<SinkEntry> entry = *it;
  s.sinks.erase(it);
  entry->removed = true;
  // Once this returns the sink is never called again and no call of it is still running, so its
  // owner may go; calls this thread is inside itself are the only ones not waited for.
  const auto own = static_cast<int>(std::count(callingSinks.begin(), callingSinks.end(), entry.get()));
  s.callEnded.wait(lock, [&] { return entry->calls <= own; });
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
