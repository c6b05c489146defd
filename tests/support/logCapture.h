// Captures what the library would send to the system log.
#pragma once

#include "common/norlakLog.h"

#include <mutex>
#include <string>
#include <vector>

namespace nrktest {

struct LogRecord {
    int priority;
    std::string tag;
    std::string message;
    bool operator==(const LogRecord&) const = default;
};

// While alive, every log record of the library is captured instead of
// going to syslog. Not nestable.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> records() const;
    // Records with the given tag, messages only.
    std::vector<std::string> messages(const std::string& tag) const;
    void clear();

  private:
    static void sink(int priority, const char* tag, const char* message);
};

} // namespace nrktest
