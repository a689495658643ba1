/*
 * Tests the crash reporter from both ends: parsing of report text, and reports left behind by
 * processes that really die. The parser tests start from one well-formed sample and damage it in
 * one place at a time. The fixture's tests fork a child that installs the reporter, changes the
 * custom text and dies; the parent then reads the pending report from the folder both share on
 * disk. Since one folder serves a whole test, a pending report has to be purged before the next
 * crash can be judged.
 */
#include "platform/services/CrashReporter.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/FileManager.h"
#include "platform/services/CrashReportSample.h"
#include "support/TempAppHome.h"
#include "support/TestFiles.h"
#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <sys/utsname.h>
#include <unistd.h>

using services::CrashReport;
using services::CrashReporter;
using zqtest::permissionsOf;

namespace {

// The custom text is 10 bytes (4, a newline, 5), so the sample holds the line "text 10", which the
// damage cases below search for. Its newline and arrows show that the text is read by length, not
// by line.
const std::string kSample =
    zqtest::crashReportText("1433147400.250000000", "A->B\nC=>42", {"0x00005555deadbeef", "0x00005555000000aa"});

std::optional<CrashReport> parse(std::string_view text) {
    return CrashReport::parse(zqtest::bytesOf(text));
}

// Changes the first occurrence only. If `from` is missing, the expectation names it before
// replace() throws std::out_of_range, so a case can't silently run on an undamaged sample.
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string result(text);
    auto at = result.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return result.replace(at, from.size(), to);
}

// A page nothing may touch: writing to it faults at a known address.
void* forbiddenPage() {
    // Mapped once per process and kept. The address must be the same for the parent and the forked
    // child, because the parent compares it with the reported fault address.
    static void* page =
        ::mmap(nullptr, static_cast<size_t>(::sysconf(_SC_PAGESIZE)), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return page;
}

// Kept out of line so that the function has an address of its own, against which the first
// reported frame is checked.
[[gnu::noinline]] void writeToForbiddenPage() {
    *static_cast<volatile int*>(forbiddenPage()) = 1;
}

// Runs out of stack: the handler can only run on a stack of its own.
[[gnu::noinline]] int recurseForever(int depth) {
    // Volatile, so the compiler can't assume the comparison fails every time and treat the
    // recursion as endless.
    static volatile int never = -1;
    if (depth == never)
        return 0;
    // Each call uses up at least 1 KiB, so a stack of 8 MiB is gone within 8192 calls. Reading
    // frame[0] after the inner call keeps the call from becoming a loop that needs no stack.
    volatile char frame[1024];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    return recurseForever(depth + 1) + frame[0];
}

class CrashReporterTest : public testing::Test {
protected:
    // The "fast" style forks without starting the program again, so the child keeps the parent's
    // temporary folder, clock, mapped page and function addresses. The checks made in the parent
    // depend on all of these.
    CrashReporterTest() { testing::FLAGS_gtest_death_test_style = "fast"; }

    // Runs in the forked child: switch the reporter on, change the text, die.
    void crash(void (*die)(), std::string_view text) {
        // Exit codes 3 and 4 tell a failed install from a `die` that returned. Either is a normal
        // exit, which KilledBySignal rejects.
        if (!CrashReporter::install(folder_, "the first text", {"com.zequa.hd", "6.8.0.1"}).ok())
            std::_Exit(3);
        CrashReporter::setCustomApplicationText(text);
        die();
        std::_Exit(4);
    }

    zqtest::TempAppHome home_;
    zqtest::VirtualTime time_;
    // Declared after home_, since members are initialized in order and the default folder should
    // be asked for with the temporary home in place.
    std::filesystem::path folder_ = CrashReporter::defaultReportFolder();
};

TEST(CrashReport, ReadsItsOwnFormat) {
    auto report = parse(kSample);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->signal, 11);
    EXPECT_EQ(report->signalName, "SIGSEGV");
    EXPECT_EQ(report->code, 1);
    EXPECT_EQ(report->faultAddress, 0x10u);
    EXPECT_EQ(base::DateFormatter::standard()->string(report->time), "2015-06-01 08:30:00 +0000");
    EXPECT_EQ(report->systemBuild, "#1 SMP Debian");
    EXPECT_EQ(report->applicationIdentifier, "com.zequa.hd");
    EXPECT_EQ(report->applicationVersion, "6.8.0.1");
    EXPECT_EQ(report->customText, "A->B\nC=>42");
    EXPECT_EQ(report->frames, (std::vector<uint64_t>{0x5555deadbeef, 0x5555000000aa}));
}

TEST(CrashReport, DamagedReportReadsAsNothing) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Each case breaks one rule of the format. With "text 9" the byte after the text is "2"
    // instead of a newline; with "text 11" the text swallows its newline and the next byte is the
    // "f" of "frames". With "frames 3" the end line stands where a third address is due.
    const Case cases[] = {
        {"empty", ""},
        {"cut before the end line", std::string(kSample.substr(0, kSample.size() - 4))},
        {"cut inside the custom text", std::string(kSample.substr(0, kSample.find("C=>42")))},
        {"other format", replaced(kSample, "zequa-crash-report 1", "zequa-crash-report 2")},
        {"text longer than stated", replaced(kSample, "text 10", "text 9")},
        {"text shorter than stated", replaced(kSample, "text 10", "text 11")},
        {"text length far beyond the end", replaced(kSample, "text 10", "text 99999999999")},
        {"missing frame", replaced(kSample, "frames 2", "frames 3")},
        {"frame not an address", replaced(kSample, "0x00005555000000aa", "5555000000aa")},
        {"address not hexadecimal", replaced(kSample, "0x0000000000000010", "0x00000000000000zz")},
        {"time without nanoseconds", replaced(kSample, "1433147400.250000000", "1433147400")},
        {"signal without name", replaced(kSample, "signal 11 SIGSEGV", "signal 11")},
        {"line missing", replaced(kSample, "machine x86_64\n", "")},
        {"bytes after the end", std::string(kSample) + "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parse(c.text));
    }
}

TEST_F(CrashReporterTest, FatalSignalLeavesAReportWithTheCustomText) {
    struct Case {
        const char* name;
        int signal;
        void (*die)();
    };
    // The first three cases die by a real fault, an exhausted stack and abort(); the others raise
    // their signal directly. The lambdas must capture nothing, or they would not convert to the
    // plain function pointer.
    const Case cases[] = {
        {"bad write", SIGSEGV, writeToForbiddenPage},
        {"stack overflow", SIGSEGV,
         [] {
             recurseForever(0);
         }},
        {"abort", SIGABRT,
         [] {
             std::abort();
         }},
        {"bus error", SIGBUS,
         [] {
             ::raise(SIGBUS);
         }},
        {"arithmetic", SIGFPE,
         [] {
             ::raise(SIGFPE);
         }},
        {"illegal instruction", SIGILL,
         [] {
             ::raise(SIGILL);
         }},
        {"trap", SIGTRAP,
         [] {
             ::raise(SIGTRAP);
         }},
    };
    // Also creates the page before the first fork, so that every child inherits the mapping at
    // this address.
    ASSERT_NE(forbiddenPage(), MAP_FAILED);
    utsname system{};
    ::uname(&system);
    const std::string text = "ZQCForumViewController->s-/c/f/frs/page\n->btn-发帖-ZQCToolbar-x10.0-y20.5=>42";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(CrashReporter::hasPendingReport(folder_));
        EXPECT_EXIT(crash(c.die, text), testing::KilledBySignal(c.signal), "");

        ASSERT_TRUE(CrashReporter::hasPendingReport(folder_));
        EXPECT_EQ(permissionsOf(folder_), 0700u);
        auto report = CrashReporter::loadPendingReport(folder_);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->signal, c.signal);
        // sigabbrev_np gives the name without its prefix, "SEGV" for signal 11, and null for a
        // signal it doesn't know.
        EXPECT_EQ(report->signalName, sigabbrev_np(c.signal) ? "SIG" + std::string(sigabbrev_np(c.signal)) : "");
        EXPECT_EQ(report->customText, text);
        EXPECT_EQ(report->applicationIdentifier, "com.zequa.hd");
        EXPECT_EQ(report->applicationVersion, "6.8.0.1");
        EXPECT_EQ(report->machine, system.machine);
        EXPECT_FALSE(report->frames.empty());
        // The process clock at install, moved on by the little real time the child took.
        double sinceNow = report->time.secondsSince(time_.clock().now());
        EXPECT_GE(sinceNow, 0);
        EXPECT_LT(sinceNow, 60);
        if (c.die == writeToForbiddenPage) {
            EXPECT_EQ(report->faultAddress, reinterpret_cast<uint64_t>(forbiddenPage()));
            // The page is mapped but allows no access, hence SEGV_ACCERR and not SEGV_MAPERR.
            EXPECT_EQ(report->code, SEGV_ACCERR);
            // The faulting instruction comes first, not the handler's frames.
            auto function = reinterpret_cast<uint64_t>(&writeToForbiddenPage);
            EXPECT_GE(report->frames.front(), function);
            // The bound of 256 bytes assumes that the function stays small; growing it may require
            // a wider range.
            EXPECT_LT(report->frames.front(), function + 256);
        } else if (c.signal != SIGSEGV) {
            EXPECT_EQ(report->faultAddress, 0u) << "sent signals have no fault address";
        }

        // The next case asserts that nothing is pending before its own crash, so this report has
        // to go first.
        ASSERT_TRUE(CrashReporter::purgePendingReport(folder_).ok());
        EXPECT_FALSE(CrashReporter::loadPendingReport(folder_));
    }
}

TEST_F(CrashReporterTest, LongCustomTextIsCutAtACharacterBoundary) {
    std::string text;
    // The character takes 3 bytes in UTF-8. Were the limit 1000, the text would grow to 1002 bytes
    // and the report should keep 999, which is above 1000 - 3 and a multiple of 3.
    while (text.size() <= CrashReporter::kMaxCustomTextSize)
        text += "帖";
    EXPECT_EXIT(crash([] { std::abort(); }, text), testing::KilledBySignal(SIGABRT), "");

    auto report = CrashReporter::loadPendingReport(folder_);
    ASSERT_TRUE(report);
    EXPECT_LE(report->customText.size(), CrashReporter::kMaxCustomTextSize);
    EXPECT_GT(report->customText.size(), CrashReporter::kMaxCustomTextSize - 3);
    EXPECT_EQ(report->customText.size() % 3, 0u) << "whole characters only";
    EXPECT_TRUE(text.starts_with(report->customText));
}

TEST_F(CrashReporterTest, DamagedPendingReportGivesItsBytesButNoReport) {
    EXPECT_FALSE(CrashReporter::hasPendingReport(folder_));
    EXPECT_FALSE(CrashReporter::loadPendingReportData(folder_));
    ASSERT_TRUE(base::FileManager::createDirectory(folder_, 0700).ok());
    // The first 120 bytes end three letters into the system-version line, so the header lines are
    // intact but the rest is gone.
    auto damaged = std::string(kSample.substr(0, 120));
    ASSERT_TRUE(base::FileManager::writeFileAtomically(folder_ / "pending.crash", damaged, 0600).ok());

    EXPECT_TRUE(CrashReporter::hasPendingReport(folder_));
    auto bytes = CrashReporter::loadPendingReportData(folder_);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), damaged);
    EXPECT_FALSE(CrashReporter::loadPendingReport(folder_));

    ASSERT_TRUE(CrashReporter::purgePendingReport(folder_).ok());
    EXPECT_FALSE(CrashReporter::hasPendingReport(folder_));
    EXPECT_TRUE(CrashReporter::purgePendingReport(folder_).ok()) << "nothing to purge is fine";
}

} // namespace
