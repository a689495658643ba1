#pragma once

#include "platform/base/Result.h"
#include "platform/services/CrashReport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// What a report says about the application that crashed.
struct CrashReporterApplication {
    std::string identifier;
    std::string version;
};

// Writes a report when the process dies of a fatal signal (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT, SIGTRAP), to be found at the next launch.
//
// The handler runs on an alternate stack (for the installing thread; other
// threads crash on their own stacks) and only makes async-signal-safe calls:
// every path, the system and application lines and the custom text are
// prepared beforehand, and the report is written to a temporary file that is
// renamed into place once complete. The crashing stack is taken with
// backtrace(), loaded at install time so that the handler does not allocate;
// it is not on the async-signal-safe list, so a crash inside the unwinder
// itself may cost the frames. The crash time is the real-time clock, moved by
// the offset the process clock had from it at install. Afterwards the default
// action runs, so the process still dies of the signal.
//
// The report folder is private (mode 0700, see PrivateFolder): the custom text
// can name the user.
class CrashReporter {
public:
    // The longest custom text kept, in bytes; longer texts are cut at a
    // character boundary.
    static constexpr size_t kMaxCustomTextSize = 16 * 1024;
    // The report a crash leaves in the report folder.
    static constexpr const char* kPendingReportName = "pending.crash";

    // Library/CrashReporter of the current app home.
    static std::filesystem::path defaultReportFolder();

    // Switches the reporter on for the process. Installing again points it at
    // the new folder and texts.
    static base::Status install(const std::filesystem::path& reportFolder, std::string_view customApplicationText,
                                const CrashReporterApplication& application = {});
    // Replaces the text stored with a report. Never blocks a crashing thread.
    static void setCustomApplicationText(std::string_view text);

    // The report left by an earlier crash, as written and parsed.
    static bool hasPendingReport(const std::filesystem::path& reportFolder);
    static std::optional<base::Data> loadPendingReportData(const std::filesystem::path& reportFolder);
    static std::optional<CrashReport> loadPendingReport(const std::filesystem::path& reportFolder);
    // Removes it, and anything a crash left half written.
    static base::Status purgePendingReport(const std::filesystem::path& reportFolder);
    // Moves a report that does not read (the pending one, or one filed
    // elsewhere) into the report folder as "damaged-<n>.crash", kept for
    // whoever looks into it and never read as a report again; where it went.
    static base::Result<std::filesystem::path> keepDamagedReport(const std::filesystem::path& reportFolder,
                                                                 const std::filesystem::path& report);
};

} // namespace services
