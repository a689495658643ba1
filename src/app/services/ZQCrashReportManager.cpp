/*
 * At launch, files the report the last run left pending, uploads what has been filed, and then
 * switches the reporter on for this run. Filing and sending are separate steps, so reports that
 * cannot go out now stay filed for a later launch. Sending works from a fresh copy of the crash
 * folder, starts one upload for each readable report and then removes the crash folder.
 */
#include "app/services/ZQCrashReportManager.h"

#include "app/network/ZQCReachabilityService.h"
#include "app/services/CrashReportHttpInterface.h"
#include "app/services/ZQCUILog.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/telemetry/ZQCMonitorManager.h"
#include "app/utils/NSStringUtils.h"

#include "mxp/core/MXPLog.h"
#include "platform/base/AppHome.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/FileManager.h"
#include "platform/base/StringFormat.h"
#include "platform/services/CrashReporter.h"

#include <algorithm>

namespace {

constexpr const char* kApplicationIdentifier = "com.zequa.hd";
// Filed reports carry the trail, which names the user: the folders stay
// private.
constexpr unsigned kFolderMode = 0700;
constexpr unsigned kFileMode = 0600;

// No value means the folder could not be listed, for instance because it does not exist; an
// existing empty folder gives an empty list.
std::optional<std::vector<std::string>> namesIn(const std::filesystem::path& folder) {
    auto names = base::FileManager::contentsOfDirectory(folder);
    if (!names)
        return std::nullopt;
    return std::move(names).value();
}

} // namespace

void ZQCrashReportManager::InitCrashReporterEnv() {
    // The order matters: the pending report is read and purged before the reporter is installed on
    // the same folder.
    const auto folder = services::CrashReporter::defaultReportFolder();
    if (services::CrashReporter::hasPendingReport(folder))
        handleCrashReport();
    if (hasReportToSend())
        sendReport();
    // A reporter that cannot be switched on leaves the run without reports;
    // there is nothing else to do about it.
    (void)services::CrashReporter::install(folder, ZQCUILog::sharedInstance().logText(),
                                           {kApplicationIdentifier, kZQCAppVersion});
}

void ZQCrashReportManager::handleCrashReport() {
    const auto folder = services::CrashReporter::defaultReportFolder();
    auto data = services::CrashReporter::loadPendingReportData(folder);
    // Empty both when the data could not be loaded and when it does not parse.
    auto report = data ? services::CrashReport::parse(*data) : std::nullopt;
    if (report) {
        const auto crashFolder = getCrashDirectoryPath();
        auto name = "zqcrash_" + base::DateFormatter::standard()->string(report->time) + ".plcrash";
        // The folder must exist before the write; the test stops at the first failure, so one
        // warning covers both steps.
        if (!base::FileManager::createDirectory(crashFolder, kFolderMode).ok() ||
            !base::FileManager::writeFileAtomically(crashFolder / name, *data, kFileMode).ok())
            MXP_WARNING(-1, "the last crash report could not be filed");
    } else if (services::CrashReporter::hasPendingReport(folder)) {
        // Asked again because a failed load may also mean that no file is there to set aside.
        keepDamagedReport(folder / services::CrashReporter::kPendingReportName);
    }
    (void)services::CrashReporter::purgePendingReport(folder);
}

void ZQCrashReportManager::keepDamagedReport(const std::filesystem::path& report) {
    // Moved out of the way, so it is said once and never read again.
    auto kept = services::CrashReporter::keepDamagedReport(services::CrashReporter::defaultReportFolder(), report);
    if (kept.ok())
        MXP_WARNING(-1, "a crash report is damaged; kept aside as %@", kept.value().string());
    else
        MXP_WARNING(-1, "a crash report is damaged and could not be kept: %@", kept.error().localizedDescription());
}

// Identifies a crash by its system, machine, application, signal, fault address and frames. The
// crash time is left out, so the same crash with the same addresses gives the same digest on
// another day. No value means the data does not parse, which the sender uses as its test for
// damage.
std::optional<std::string> ZQCrashReportManager::calCrashMd5(std::span<const uint8_t> data) {
    auto report = services::CrashReport::parse(data);
    if (!report)
        return std::nullopt;
    auto text = base::format("%@ %@ %@ %@ %@ %@ %@ %llu", report->systemVersion, report->systemBuild, report->machine,
                             report->applicationIdentifier, report->applicationVersion, report->signalName,
                             report->code, report->faultAddress);
    // Frames are written as signed decimals: 0x1000 adds " 4096", and a frame with all 64 bits set
    // adds " -1". Another format would change the digest of a known crash.
    for (uint64_t frame : report->frames)
        text += base::format(" %lld", static_cast<int64_t>(frame));
    return NSStringUtils::md5(text);
}

void ZQCrashReportManager::sendReport() {
    // Ends before any folder is touched, so the filed reports wait for a later launch.
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 0)
        return;
    auto names = getCrashfilePaths();
    if (!names)
        return;
    // The names begin with the crash time: the first ones are the oldest.
    if (names->size() >= kMaxReportsPerUpload) {
        // Sorting must come first, because the resize keeps the front of the list. A list of
        // exactly the limit loses nothing.
        std::sort(names->begin(), names->end());
        names->resize(kMaxReportsPerUpload);
    }

    // File-system failures leave the run to go on with what exists.
    const auto crashFolder = getCrashDirectoryPath();
    // Removed and made anew below, so copies left by an earlier run are not sent again.
    const auto sendFolder = getToBeSendDirectoryPath();
    (void)base::FileManager::remove(sendFolder);
    (void)base::FileManager::createDirectory(sendFolder, kFolderMode);
    for (const auto& name : *names)
        (void)base::FileManager::copy(crashFolder / name, sendFolder / name);

    // Lists the folder instead of reusing the names, so a report whose copy failed is passed over.
    // A folder that cannot be listed gives no uploads.
    for (const auto& name : getToBeSendfilePaths().value_or(std::vector<std::string>())) {
        auto data = base::FileManager::readFile(sendFolder / name, kMaxReportSize);
        auto md5 = data ? calCrashMd5(data.value()) : std::nullopt;
        if (!md5) {
            // Sets aside the original, not the copy, and must do so before the crash folder is
            // removed after the loop.
            keepDamagedReport(crashFolder / name);
            continue;
        }
        auto upload = CrashReportHttpInterface::create(ZQCServerConfig::forumServer(), 0);
        // Held by the manager because the upload object would otherwise lose this owner at the end
        // of the loop step.
        uploads_.push_back(upload);
        upload->reportCrashWithMd5(md5, data.value());
        ZQCMonitorManager::sharedInstance()->sendCrashLog(md5);
    }
    (void)base::FileManager::remove(crashFolder);
}

bool ZQCrashReportManager::hasReportToSend() const {
    auto names = getCrashfilePaths();
    // A folder that cannot be listed counts as having nothing to send.
    return names && !names->empty();
}

std::filesystem::path ZQCrashReportManager::getCrashDirectoryPath() {
    return base::AppHome::current()->documents() / "crash";
}

std::filesystem::path ZQCrashReportManager::getToBeSendDirectoryPath() {
    return base::AppHome::current()->documents() / "tobesend";
}

std::optional<std::vector<std::string>> ZQCrashReportManager::getCrashfilePaths() {
    return namesIn(getCrashDirectoryPath());
}

std::optional<std::vector<std::string>> ZQCrashReportManager::getToBeSendfilePaths() {
    return namesIn(getToBeSendDirectoryPath());
}

void ZQCrashReportManager::resetForTesting() {
    uploads_.clear();
}
