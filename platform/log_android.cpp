// The log on Android, where standard error goes nowhere: each line to the system log (logcat).
#include <android/log.h>

#include <string>

#include "platform/log.h"

namespace pf {

void logToSystemLog(const char* tag) {
    static std::string kept;
    kept = tag;
    setLogSink([](std::string_view line) {
        std::string text(line);
        __android_log_write(ANDROID_LOG_INFO, kept.c_str(), text.c_str());
    });
}

}  // namespace pf
