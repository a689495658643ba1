#include "app/request/ZQCRequestTrail.h"

namespace {

ZQCRequestTrail::Appender& installed() {
    static auto* appender = new ZQCRequestTrail::Appender();
    return *appender;
}

} // namespace

void ZQCRequestTrail::install(Appender appender) {
    installed() = std::move(appender);
}

void ZQCRequestTrail::append(const std::string& entry) {
    if (const auto& appender = installed())
        appender(entry);
}
