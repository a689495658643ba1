#include "platform/services/CrashReporter.h"

#include "platform/base/AppHome.h"
#include "platform/base/FileManager.h"
#include "platform/services/CrashSignalHandler.h"
#include "platform/services/PrivateFolder.h"

#include <algorithm>
#include <sys/utsname.h>

namespace services {

namespace {

constexpr const char* kPartialName = "pending.crash.partial";
constexpr uint64_t kMaxReportSize = 1 << 20;
// Damaged reports kept at most; later ones are left where they are.
constexpr int kMaxDamagedReports = 20;

// Header lines hold one line each.
std::string oneLine(std::string_view text) {
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

std::string headerLines(const CrashReporterApplication& application) {
    utsname system{};
    ::uname(&system);
    std::string header;
    std::pair<const char*, std::string_view> lines[] = {
        {"system-name", system.sysname},
        {"system-version", system.release},
        {"system-build", system.version},
        {"machine", system.machine},
        {"application-identifier", application.identifier},
        {"application-version", application.version},
    };
    for (auto& [key, value] : lines)
        header += std::string(key) + " " + oneLine(value) + "\n";
    return header;
}

} // namespace

std::filesystem::path CrashReporter::defaultReportFolder() {
    return base::AppHome::current()->library() / "CrashReporter";
}

base::Status CrashReporter::install(const std::filesystem::path& reportFolder, std::string_view customApplicationText,
                                    const CrashReporterApplication& application) {
    BASE_TRY(PrivateFolder::prepare(reportFolder));
    auto header = headerLines(application);
    BASE_TRY(
        CrashSignalHandler::arm(reportFolder / kPartialName, reportFolder / CrashReporter::kPendingReportName, header));
    CrashSignalHandler::setCustomText(customApplicationText);
    return base::okStatus();
}

void CrashReporter::setCustomApplicationText(std::string_view text) {
    CrashSignalHandler::setCustomText(text);
}

bool CrashReporter::hasPendingReport(const std::filesystem::path& reportFolder) {
    return PrivateFolder::checkFile(reportFolder / CrashReporter::kPendingReportName);
}

std::optional<base::Data> CrashReporter::loadPendingReportData(const std::filesystem::path& reportFolder) {
    auto file = reportFolder / CrashReporter::kPendingReportName;
    if (!PrivateFolder::checkFile(file))
        return std::nullopt;
    auto bytes = base::FileManager::readFile(file, kMaxReportSize);
    if (!bytes)
        return std::nullopt;
    return std::move(bytes).value();
}

std::optional<CrashReport> CrashReporter::loadPendingReport(const std::filesystem::path& reportFolder) {
    auto bytes = loadPendingReportData(reportFolder);
    return bytes ? CrashReport::parse(*bytes) : std::nullopt;
}

base::Status CrashReporter::purgePendingReport(const std::filesystem::path& reportFolder) {
    for (const char* name : {CrashReporter::kPendingReportName, kPartialName}) {
        auto removed = base::FileManager::remove(reportFolder / name);
        if (!removed && !removed.error().is(base::Error::kDomain, base::Error::kNotFound))
            return removed;
    }
    return base::okStatus();
}

base::Result<std::filesystem::path> CrashReporter::keepDamagedReport(const std::filesystem::path& reportFolder,
                                                                     const std::filesystem::path& report) {
    BASE_TRY(PrivateFolder::prepare(reportFolder));
    for (int n = 1; n <= kMaxDamagedReports; ++n) {
        auto aside = reportFolder / ("damaged-" + std::to_string(n) + ".crash");
        if (base::FileManager::exists(aside))
            continue;
        BASE_TRY(base::FileManager::move(report, aside));
        return aside;
    }
    return base::Error::make(base::Error::kIo, "too many damaged crash reports kept in " + reportFolder.string());
}

} // namespace services
