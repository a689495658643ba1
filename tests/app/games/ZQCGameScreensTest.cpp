/*
 * Opens each game entry with no navigation controller and compares what it logs in two places: the
 * record passed to the log handler and the text written to stderr.
 */
#include "app/games/ZQCGameCenterViewController.h"
#include "app/games/ZQCGameDetailViewController.h"

#include "mxp/core/MXPLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The game screens are still to come: their entries open nothing and say so
// as information, one plain line naming the screen, never as a fault.
TEST(GameScreensTest, AnEntryOfAScreenNotBuiltLogsOnePlainLineOfInformation) {
    struct Case {
        const char* name;
        std::function<void()> open;
        std::string line;
    };
    const Case kCases[] = {
        {"game centre", [] { ZQCGameCenterViewController::pushGameCenterWithNavigationController(nullptr); },
         "INFO the game centre: the screen ZQCGameCenterViewController is not built yet; nothing opens\n"},
        {"game detail", [] { ZQCGameDetailViewController::pushViewController(nullptr, "77", "frs"); },
         "INFO the detail of game 77 (from frs): the screen ZQCGameDetailViewController is not built yet; nothing "
         "opens\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<MXPLogRecord> records;
        // The handler refers to this pass's records, so it is taken off again before the first
        // assertion that could leave the loop body early.
        MXPSetLogHandlerForTesting([&records](const MXPLogRecord& record) { records.push_back(record); });
        testing::internal::CaptureStderr();
        c.open();
        const std::string logged = testing::internal::GetCapturedStderr();
        MXPSetLogHandlerForTesting({});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].level, kMXPLogLevelInfo);
        // The whole captured text is compared, so a second line on stderr would fail too, even if
        // it made no record.
        EXPECT_EQ(logged, c.line);
    }
}

} // namespace
