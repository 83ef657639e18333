// Log with levels. Lines go to stderr and to any sinks (the test harness captures them).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// Writes one line at a level. The line is the system's text as it stands ("[Tag] Sentence").
void Log(LogLevel level, std::string_view line);
inline void LogInfo(std::string_view line) { Log(LogLevel::Info, line); }
inline void LogWarning(std::string_view line) { Log(LogLevel::Warning, line); }
inline void LogError(std::string_view line) { Log(LogLevel::Error, line); }

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Adds a sink that sees every line; returns an id for RemoveLogSink.
int AddLogSink(LogSink sink);
// Removes a sink. When it returns the sink is not called again and no call of it still runs on
// another thread (its owner may then be destroyed).
void RemoveLogSink(int id);
// Turns the stderr copy on or off (tests keep it off unless asked).
void SetLogToStderr(bool on);

[[nodiscard]] const char* LogLevelName(LogLevel level);

// Misuse of an engine API: logs an error and calls the assert handler (aborts by default).
using AssertHandler = std::function<void(std::string_view message)>;
void SetAssertHandler(AssertHandler handler);
void AssertFailed(std::string_view message);

}  // namespace platform

#define PLATFORM_ASSERT(cond, msg)              \
  do {                                          \
    if (!(cond)) ::platform::AssertFailed(msg); \
  } while (0)
