#pragma once

#include "mxp/core/MXPSingleton.h"
#include "platform/base/Value.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CrashReportHttpInterface;

// Takes the report a crash left for this launch, files it under Documents
// ("crash/zqcrash_<time>.plcrash"), and uploads up to three filed reports
// with a digest that identifies the crash. Main thread only.
//
// An upload run copies the chosen reports to "tobesend", starts their
// uploads and removes the whole "crash" folder: reports beyond the first
// three are deleted unsent, and filed reports are gone whether or not their
// uploads succeed. Without network nothing is uploaded or removed.
class ZQCrashReportManager : public MXPSingleton<ZQCrashReportManager> {
public:
    // An upload run takes at most this many reports, the oldest first.
    static constexpr size_t kMaxReportsPerUpload = 3;
    // Filed reports are read back up to this size.
    static constexpr uint64_t kMaxReportSize = 1 << 20;

    static const std::shared_ptr<ZQCrashReportManager>& sharedReporterManger() { return sharedInstance(); }

    // At start-up: files a pending report, uploads what is filed, then
    // switches the crash reporter on with the trail as its text.
    void InitCrashReporterEnv();
    void handleCrashReport();
    void sendReport();
    // The digest of a report; nothing when it does not parse.
    static std::optional<std::string> calCrashMd5(std::span<const uint8_t> data);

    bool hasReportToSend() const;
    static std::filesystem::path getCrashDirectoryPath();
    static std::filesystem::path getToBeSendDirectoryPath();
    // The names in each folder; nothing when it cannot be read.
    static std::optional<std::vector<std::string>> getCrashfilePaths();
    static std::optional<std::vector<std::string>> getToBeSendfilePaths();

    // The uploads started in this run; kept until the manager ends.
    const std::vector<std::shared_ptr<CrashReportHttpInterface>>& uploads() const { return uploads_; }

    void resetForTesting();

private:
    // Moves a report that does not read out of the way, saying so.
    static void keepDamagedReport(const std::filesystem::path& report);
    friend class MXPSingleton<ZQCrashReportManager>;
    ZQCrashReportManager() = default;

    std::vector<std::shared_ptr<CrashReportHttpInterface>> uploads_;
};
