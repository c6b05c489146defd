/*
 * Collects the library's log records in one process-wide list guarded by a mutex. A new capture
 * empties the list and then installs the sink; its destructor only removes the sink.
 */
#include "support/logCapture.h"

namespace nrktest {
namespace {
std::mutex g_mutex;
std::vector<LogRecord> g_records;
} // namespace

LogCapture::LogCapture()
{
    clear();
    nrk::setLogSink(&LogCapture::sink);
}

LogCapture::~LogCapture() { nrk::setLogSink(nullptr); }

void LogCapture::sink(int priority, const char* tag, const char* message)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // A std::string cannot be built from null, so null becomes empty text.
    g_records.push_back({priority, tag ? tag : "", message ? message : ""});
}

std::vector<LogRecord> LogCapture::records() const
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_records;
}

std::vector<std::string> LogCapture::messages(const std::string& tag) const
{
    std::vector<std::string> out;
    for (const LogRecord& r : records())
        if (r.tag == tag) out.push_back(r.message);
    return out;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_records.clear();
}

} // namespace nrktest
