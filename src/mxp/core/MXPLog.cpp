#include "mxp/core/MXPLog.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace {

std::mutex& handlerMutex() {
    static std::mutex mutex;
    return mutex;
}

// Held by pointer so that a warning can call the handler outside the lock.
std::shared_ptr<const MXPLogHandler>& installedHandler() {
    static std::shared_ptr<const MXPLogHandler> handler;
    return handler;
}

std::shared_ptr<const MXPLogHandler> currentHandler() {
    std::lock_guard lock(handlerMutex());
    return installedHandler();
}

std::string_view baseName(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string MXPWarningLine(std::string_view file, int line, std::string_view function, int code,
                           std::string_view message) {
    return base::format("%s [%s:%d %s] [err:%d] %@", "WARNI", baseName(file), line, function, code, message);
}

void MXPLogWarning(const char* file, int line, const char* function, int code, const std::string& message) {
    std::string text = MXPWarningLine(file, line, function, code, message);
    text += '\n';
    std::fputs(text.c_str(), stderr);
    __MXPLogHandleWF_Release(kMXPLogLevelWarning, file, line, function, code, message);
}

void MXPLogInfo(const std::string& message) {
    std::fputs(("INFO " + message + "\n").c_str(), stderr);
    if (auto handler = currentHandler())
        (*handler)(MXPLogRecord{kMXPLogLevelInfo, "", 0, "", 0, message});
}

void __MXPLogHandleWF_Release(int32_t level, const char* file, int line, const char* function, int code,
                              const std::string& message) {
    if (auto handler = currentHandler())
        (*handler)(MXPLogRecord{level, file ? file : "", line, function ? function : "", code, message});
}

void MXPSetLogHandlerForTesting(MXPLogHandler handler) {
    std::lock_guard lock(handlerMutex());
    installedHandler() = handler ? std::make_shared<const MXPLogHandler>(std::move(handler)) : nullptr;
}
