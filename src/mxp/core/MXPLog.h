#pragma once

#include "platform/base/StringFormat.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Warnings of the whole application go through MXP_WARNING: the message is
// formatted, one line goes to the log, and __MXPLogHandleWF_Release sees the
// warning with its source position.

// The level every warning carries ("WARNI").
inline constexpr int32_t kMXPLogLevelWarning = 2;
// The level of information for the person running the client, such as a
// screen this build does not have yet: expected, not a fault.
inline constexpr int32_t kMXPLogLevelInfo = 1;

// The log line of a warning: "WARNI [File.cpp:12 function] [err:-1] message",
// the file reduced to its base name.
std::string MXPWarningLine(std::string_view file, int line, std::string_view function, int code,
                           std::string_view message);

// Writes the line to the log, then calls the hook with the full source path.
void MXPLogWarning(const char* file, int line, const char* function, int code, const std::string& message);

// The single place a warning could be sent to a log store. Does nothing unless
// a handler is installed.
void __MXPLogHandleWF_Release(int32_t level, const char* file, int line, const char* function, int code,
                              const std::string& message);

// What the hook hands to an installed handler.
struct MXPLogRecord {
    int32_t level;
    std::string file;
    int line;
    std::string function;
    int code;
    std::string message;
};
using MXPLogHandler = std::function<void(const MXPLogRecord&)>;
// Information: one plain line, "INFO " and the message, without source
// position or code; an installed handler sees it with kMXPLogLevelInfo.
void MXPLogInfo(const std::string& message);

// Installs a handler for the hook (tests observe warnings, and information
// told apart by its level, with it); an empty handler removes it. Safe from
// any thread.
void MXPSetLogHandlerForTesting(MXPLogHandler handler);

// MXP_WARNING(-1, "load failed: %@", path): the format of base::format.
#define MXP_WARNING(code, fmt, ...)                                                                                    \
    ::MXPLogWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__, (code), ::base::format((fmt)__VA_OPT__(, ) __VA_ARGS__))

// MXP_INFO("the %s screen is not built yet", name): the format of base::format.
#define MXP_INFO(fmt, ...) ::MXPLogInfo(::base::format((fmt)__VA_OPT__(, ) __VA_ARGS__))
