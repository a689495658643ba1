/*
 * Follows a crash report from the crash of one run to its upload by a later one. handleCrashReport
 * files the reporter's pending report in the crash folder under a name made from the crash time.
 * sendReport copies up to three of the oldest to the tobesend folder, uploads those that parse and
 * removes the crash folder. Crashes and start-up with the reporter on happen in forked children
 * where they would disturb the test process. The manager, the trail and the simulated network
 * state are shared by the process, so they are reset between tests.
 */
#include "app/services/ZQCrashReportManager.h"

#include "app/network/ZQCReachabilityService.h"
#include "app/services/CrashReportHttpInterface.h"
#include "app/services/ZQCUILog.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/support/TestLogin.h"
#include "mxp/core/network/MXPQueueFixture.h"
#include "app/support/AppTestHome.h"

#include "platform/base/Compression.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/services/CrashReportSample.h"
#include "platform/services/CrashReporter.h"
#include "support/TestFiles.h"
#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using base::FileManager;
using services::CrashReport;
using services::CrashReporter;
using zqtest::bytesOf;
using zqtest::permissionsOf;
using zqtest::text;

namespace {

// A report in the reporter's format, crashed at `unixSeconds`.
std::string reportText(int64_t unixSeconds, const std::vector<std::string>& frames = {"0x00005555deadbeef"}) {
    // The time is written as seconds with a nine-digit fraction, 1433147400.000000000 for kJune1.
    // Whole seconds keep the file name made from it predictable.
    return zqtest::crashReportText(std::to_string(unixSeconds) + ".000000000", "A=>42", frames);
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    // A folder that is missing or cannot be listed reads as empty, so callers can compare names
    // without asking first whether it was made.
    return FileManager::contentsOfDirectory(folder).valueOr({});
}

constexpr int64_t kJune1 = 1433147400; // 2015-06-01 08:30:00 +0000

ZQCrashReportManager& manager() {
    return *ZQCrashReportManager::sharedReporterManger();
}

class ZQCrashReportFilingTest : public testing::Test {
protected:
    ZQCrashReportFilingTest() {
        // The fast style forks and runs the statement at once, without starting the test binary
        // again, so the child works in the test home that the fixture has already set up.
        testing::FLAGS_gtest_death_test_style = "fast";
        ZQCUILog::sharedInstance().resetForTesting();
    }
    ~ZQCrashReportFilingTest() override {
        ZQCUILog::sharedInstance().resetForTesting();
        manager().resetForTesting();
    }

    // Stands in for a real crash: the text is placed where the reporter looks for a pending
    // report, so filing can be tried with content of any kind, damaged reports included.
    void writePending(std::string_view text) {
        ASSERT_TRUE(FileManager::createDirectory(reporterFolder_, 0700).ok());
        ASSERT_TRUE(FileManager::writeFileAtomically(reporterFolder_ / "pending.crash", text, 0600).ok());
    }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
    zqtest::TestLogin login_;
    // Members are initialised in the order they are declared. The folder has to stay below home_,
    // so that the path is asked for when the test home is in place.
    std::filesystem::path reporterFolder_ = CrashReporter::defaultReportFolder();
};

// Runs in the forked child: an earlier run that starts up, leaves a trail
// and crashes.
[[noreturn]] void startAndCrash() {
    // Start-up must come before the abort, which leaves a report only once the reporter is on. The
    // entries are added after it, so the report has to take the trail as it stands at the crash.
    manager().InitCrashReporterEnv();
    ZQCUILog::sharedInstance().appendOtherInfo("ZQCForumViewController");
    ZQCUILog::sharedInstance().appendOtherInfo("s-/c/f/frs/page");
    std::abort();
}

TEST_F(ZQCrashReportFilingTest, CrashOfAnEarlierRunIsFiledWithItsTrail) {
    // The child has to die of SIGABRT itself: writing the report must not swallow the signal. The
    // parent then plays the next launch; the child's trail entries never reach its memory, so the
    // trail can only come from the report.
    EXPECT_EXIT(startAndCrash(), testing::KilledBySignal(SIGABRT), "");
    // Read before filing, because handleCrashReport discards the pending report; the bytes are
    // needed below to compare with the filed copy.
    auto pending = CrashReporter::loadPendingReportData(reporterFolder_);
    ASSERT_TRUE(pending);

    manager().handleCrashReport();
    EXPECT_FALSE(CrashReporter::hasPendingReport(reporterFolder_));
    auto folder = ZQCrashReportManager::getCrashDirectoryPath();
    auto names = namesIn(folder);
    ASSERT_EQ(names.size(), 1u);
    auto filed = FileManager::readFile(folder / names[0]);
    ASSERT_TRUE(filed);
    EXPECT_EQ(filed.value(), *pending) << "filed unchanged";
    auto report = CrashReport::parse(filed.value());
    ASSERT_TRUE(report);
    // The name carries the crash time read from the report, not the time of filing, which may be a
    // later launch.
    EXPECT_EQ(names[0], "zqcrash_" + base::DateFormatter::standard()->string(report->time) + ".plcrash");
    EXPECT_EQ(report->customText, "ZQCForumViewController->s-/c/f/frs/page=>UnknowUser");
    EXPECT_EQ(permissionsOf(folder), 0700u);
    EXPECT_EQ(permissionsOf(folder / names[0]), 0600u);
    EXPECT_TRUE(manager().hasReportToSend());
}

TEST_F(ZQCrashReportFilingTest, PendingReportsThatCannotBeFiledAreDropped) {
    struct Case {
        const char* name;
        std::string pending;
        bool blockFolder; // a file stands where the folder should be
        std::vector<std::string> filed;
    };
    // The damaged report is cut to its first 100 characters and no longer parses. In the last case
    // the folder cannot be made, so a good report is lost. Neither is left pending, so a report
    // that cannot be filed does not come back at each launch.
    const Case kCases[] = {
        {"report", reportText(kJune1), false, {"zqcrash_2015-06-01 08:30:00 +0000.plcrash"}},
        {"damaged report", reportText(kJune1).substr(0, 100), false, {}},
        {"folder cannot be made", reportText(kJune1), true, {}},
    };
    const auto folder = ZQCrashReportManager::getCrashDirectoryPath();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        (void)FileManager::remove(folder);
        // The removal above clears what the previous case left, be it a folder or a plain file, so
        // that the blocking file can take the path.
        if (c.blockFolder) {
            ASSERT_TRUE(FileManager::writeFileAtomically(folder, "x").ok());
        }
        writePending(c.pending);

        manager().handleCrashReport();
        EXPECT_FALSE(CrashReporter::hasPendingReport(reporterFolder_)) << "discarded in every case";
        // With a file in the folder's place there is nothing to list, so an empty list is compared
        // instead.
        EXPECT_EQ(c.blockFolder ? std::vector<std::string>() : namesIn(folder), c.filed);
    }
}

// A pending report that does not read is kept aside in the reporter's folder
// and said once: the next launch finds nothing pending.
TEST_F(ZQCrashReportFilingTest, ADamagedPendingReportIsKeptAsideAndSaidOnce) {
    const std::string damaged = reportText(kJune1).substr(0, 100);
    writePending(damaged);
    testing::internal::CaptureStderr();
    manager().InitCrashReporterEnv();
    // Plays the next launch. The first call has moved the damaged report away, so this one must
    // stay silent.
    manager().InitCrashReporterEnv();
    std::string said = testing::internal::GetCapturedStderr();

    auto kept = reporterFolder_ / "damaged-1.crash";
    auto bytes = FileManager::readFile(kept);
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(text(bytes.value()), damaged);
    EXPECT_EQ(permissionsOf(kept), 0600u);
    EXPECT_FALSE(CrashReporter::hasPendingReport(reporterFolder_));
    EXPECT_NE(said.find("kept aside as " + kept.string()), std::string::npos) << said;
    // The first and the last position of the message are the same when it is not repeated.
    EXPECT_EQ(said.find("a crash report is damaged"), said.rfind("a crash report is damaged")) << said;
}

TEST(ZQCrashReportDigest, IdentifiesTheCrash) {
    struct Case {
        const char* name;
        std::string report;
        // The text whose MD5 is expected, or nullopt where the report does not parse and so has no
        // digest.
        std::optional<std::string> digestOf;
    };
    const std::string head = "6.1.0 #1 SMP Debian x86_64 com.zequa.hd 6.8.0.1 SIGSEGV 1 16";
    // The digest covers the head and then each frame as a signed 64-bit decimal:
    // 0xffffffffffffff10 is 240 below 2^64 and so reads -240. The report made an hour later hashes
    // the same text, so one crash keeps its digest whenever it happens. Without its first
    // character a report is unreadable.
    const Case kCases[] = {
        {"frames as signed numbers", reportText(kJune1, {"0x00005555deadbeef", "0xffffffffffffff10"}),
         head + " 93827296509679 -240"},
        {"no frames", reportText(kJune1, {}), head},
        {"the time does not count", reportText(kJune1 + 3600, {}), head},
        {"damaged", reportText(kJune1).substr(1), std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto digest = ZQCrashReportManager::calCrashMd5(bytesOf(c.report));
        EXPECT_EQ(digest, c.digestOf ? std::optional(base::md5HexUpper(*c.digestOf)) : std::nullopt);
    }
}

class ZQCrashReportUploadTest : public mxptest::MXPQueueFixture {
protected:
    void SetUp() override {
        MXPQueueFixture::SetUp();
        // The forum server's address comes from server_, so the base SetUp has to run before this.
        ZQCServerConfig::setCurrent(
            base::Value(base::Dictionary::create({{ZQCServerConfig::kSignSuffixKey, "0123456789abcd"},
                                                  {ZQCServerConfig::kForumServerKey, server_.baseUrl()}})));
        server_.route(CrashReportHttpInterface::kUploadPath,
                      [](const peer::Request&) { return peer::Response::json(R"({"error_code":0})"); });
    }

    void TearDown() override {
        // The manager lets go of its uploads first, while the configuration and the queue they run
        // on are still there.
        manager().resetForTesting();
        ZQCServerConfig::setCurrent(base::Value());
        MXPQueueFixture::TearDown();
    }

    void file(const std::string& name, const std::string& text) {
        ASSERT_TRUE(FileManager::createDirectory(crashFolder_, 0700).ok());
        ASSERT_TRUE(FileManager::writeFileAtomically(crashFolder_ / name, text, 0600).ok());
    }

    // For kJune1 this gives "zqcrash_2015-06-01 08:30:00 +0000.plcrash". Dates are written from
    // year to second, so names in the same time zone sort by age.
    static std::string nameAt(int64_t unixSeconds) {
        return "zqcrash_" + base::DateFormatter::standard()->string(base::Date::fromUnixSeconds(unixSeconds)) +
               ".plcrash";
    }

    // Runs the loop until every upload started has ended.
    bool uploadsEnded() {
        // An empty list counts as ended, which the case without any upload relies on.
        return runUntil([] {
            for (const auto& upload : manager().uploads())
                if (upload->state() == MXPServerAPI::kSent)
                    return false;
            return true;
        });
    }

    zqtest::AppTestHome home_;
    zqtest::TestLogin login_{"42"};
    std::filesystem::path crashFolder_ = ZQCrashReportManager::getCrashDirectoryPath();
    std::filesystem::path sendFolder_ = ZQCrashReportManager::getToBeSendDirectoryPath();
};

TEST_F(ZQCrashReportUploadTest, UploadsTheThreeOldestAndForgetsEveryFiledReport) {
    struct Case {
        const char* name;
        std::vector<int64_t> filed;    // crash times
        std::vector<int64_t> damaged;  // crash times of reports that no longer parse
        std::vector<int64_t> chosen;   // copied to tobesend
        std::vector<int64_t> uploaded; // in upload order
    };
    const int64_t t0 = kJune1, t1 = kJune1 + 10, t2 = kJune1 + 20, t3 = kJune1 + 30, t4 = kJune1 + 40;
    // Chosen and uploaded differ when a report is damaged. With t0 damaged and t1 to t3 good, t0,
    // t1 and t2 are copied but only t1 and t2 go out: the damaged report uses up one of the three
    // places, and t3 is not taken in its stead. It is picked as the oldest although its content
    // does not parse and it is written last, which leaves its name to tell its age.
    const Case kCases[] = {
        {"five", {t4, t0, t3, t1, t2}, {}, {t0, t1, t2}, {t0, t1, t2}},
        {"one", {t0}, {}, {t0}, {t0}},
        {"damaged among the chosen", {t1, t2, t3}, {t0}, {t0, t1, t2}, {t1, t2}},
        {"damaged only", {}, {t0}, {t0}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Requests recorded by the peer and uploads held by the manager would otherwise add up
        // over the cases and spoil the counts below.
        server_.clearRecords();
        manager().resetForTesting();
        (void)FileManager::remove(crashFolder_);
        for (auto time : c.filed)
            file(nameAt(time), reportText(time));
        for (auto time : c.damaged)
            file(nameAt(time), reportText(time).substr(0, 40));
        // Left by an earlier run.
        ASSERT_TRUE(FileManager::createDirectory(sendFolder_).ok());
        // This name is missing from the expected copies, so sendReport has to clear tobesend
        // before it copies.
        ASSERT_TRUE(FileManager::writeFileAtomically(sendFolder_ / "zqcrash_old.plcrash", "x").ok());

        ASSERT_TRUE(manager().hasReportToSend());
        manager().sendReport();
        EXPECT_FALSE(FileManager::exists(crashFolder_)) << "every filed report is gone";
        EXPECT_FALSE(manager().hasReportToSend());
        ASSERT_EQ(manager().uploads().size(), c.uploaded.size());
        ASSERT_TRUE(uploadsEnded());

        // The uploads run side by side, so they may arrive in any order.
        auto received = server_.requestsTo(CrashReportHttpInterface::kUploadPath);
        ASSERT_EQ(received.size(), c.uploaded.size());
        // Each upload becomes a pair of digest and unpacked report. Pairs can be sorted, and
        // comparing them also ties each crashmd5 to its own body.
        std::vector<std::pair<std::optional<std::string>, std::string>> arrived, sent;
        for (const auto& upload : received) {
            const auto* md5 = upload.part("crashmd5");
            ASSERT_TRUE(md5);
            const auto* pic = upload.part("pic");
            ASSERT_TRUE(pic);
            // The report travels gzipped in the pic part; unpacked, it must equal the filed text.
            auto unpacked = base::gzipDecompress(bytesOf(pic->bytes));
            ASSERT_TRUE(unpacked);
            arrived.emplace_back(md5->bytes, text(unpacked.value()));
        }
        for (auto time : c.uploaded) {
            const auto report = reportText(time);
            sent.emplace_back(ZQCrashReportManager::calCrashMd5(bytesOf(report)), report);
        }
        std::sort(arrived.begin(), arrived.end());
        std::sort(sent.begin(), sent.end());
        EXPECT_EQ(arrived, sent);
        std::vector<std::string> copies;
        for (auto time : c.chosen)
            copies.push_back(nameAt(time));
        EXPECT_EQ(namesIn(sendFolder_), copies) << "the chosen reports wait in tobesend";
    }
}

TEST_F(ZQCrashReportUploadTest, UploadFormNamesTheCrashAndTheClient) {
    file(nameAt(kJune1), reportText(kJune1));
    manager().sendReport();
    ASSERT_TRUE(uploadsEnded());

    auto received = server_.requestsTo(CrashReportHttpInterface::kUploadPath);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    struct Field {
        const char* name;
        std::string value;
    };
    const Field kFields[] = {
        {"errortype", "2"}, {"iosversion", "9.3.5"}, {"clientversion", "6.8.0.1"},
        {"uid", "42"},      {"subapp_type", "ipad"},
    };
    for (const auto& field : kFields) {
        SCOPED_TRACE(field.name);
        const auto* part = received[0].part(field.name);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->bytes, field.value);
        // A file name is what marks a form part as a file, so these plain values must not have
        // one, while pic must.
        EXPECT_FALSE(part->fileName);
    }
    ASSERT_TRUE(received[0].part("pic"));
    EXPECT_TRUE(received[0].part("pic")->fileName);
}

TEST_F(ZQCrashReportUploadTest, WithoutNetworkReportsWaitButANewCrashIsStillFiled) {
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // The change of status reaches the service through the main loop, so the loop has to run
    // before netStatus is read; 0 is its value without network.
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(ZQCReachabilityService::sharedInstance()->netStatus(), 0);
    file(nameAt(kJune1), reportText(kJune1));
    const auto reporterFolder = CrashReporter::defaultReportFolder();
    ASSERT_TRUE(FileManager::createDirectory(reporterFolder, 0700).ok());
    ASSERT_TRUE(FileManager::writeFileAtomically(reporterFolder / "pending.crash", reportText(kJune1 + 60), 0600).ok());

    // In a child: start-up switches the reporter on for the rest of the process.
    testing::FLAGS_gtest_death_test_style = "fast";
    // The child hands its result back as an exit code, 0 if no upload was started and 1 otherwise.
    // _Exit skips destructors and exit handlers, so the child does not tear down the fixtures it
    // shares with the parent on disk.
    EXPECT_EXIT(
        {
            manager().InitCrashReporterEnv();
            std::_Exit(manager().uploads().empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // The child wrote to the same folder, so its work is visible here: the older report still
    // waits, and the pending one from 60 seconds later has joined it.
    EXPECT_EQ(namesIn(crashFolder_), (std::vector<std::string>{nameAt(kJune1), nameAt(kJune1 + 60)}));
    EXPECT_FALSE(CrashReporter::hasPendingReport(reporterFolder));
    // Ends the simulated status and lets the loop pass the change on, so that later tests do not
    // start without network.
    net::Reachability::resetForTesting();
    base::RunLoop::main().runUntilIdle();
}

} // namespace
