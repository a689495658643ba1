/*
 * Keeps one process-wide appender and passes entries to it; entries noted before one is installed
 * are dropped, not queued.
 */
#include "app/request/ZQCRequestTrail.h"

namespace {

ZQCRequestTrail::Appender& installedTrail() {
    // Never deleted, so appending during process exit still finds it.
    static auto* appender = new ZQCRequestTrail::Appender();
    return *appender;
}

} // namespace

void ZQCRequestTrail::install(Appender appender) {
    installedTrail() = std::move(appender);
}

void ZQCRequestTrail::append(const std::string& entry) {
    if (const auto& appender = installedTrail())
        appender(entry);
}
