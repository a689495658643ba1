#include "mxp/core/MXPLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MXPLogTest : public testing::Test {
protected:
    MXPLogTest() {
        MXPSetLogHandlerForTesting([this](const MXPLogRecord& record) { records_.push_back(record); });
    }
    ~MXPLogTest() override { MXPSetLogHandlerForTesting(nullptr); }

    std::vector<MXPLogRecord> records_;
};

TEST_F(MXPLogTest, WarningReachesTheHookWithItsSourcePosition) {
    int line = __LINE__ + 1;
    MXP_WARNING(-1, "open %@ failed: %d", std::string("data.db"), 14);
    ASSERT_EQ(records_.size(), 1u);
    const auto& record = records_[0];
    EXPECT_EQ(record.level, 2);
    EXPECT_EQ(record.file, __FILE__);
    EXPECT_EQ(record.line, line);
    EXPECT_NE(record.function.find("WarningReachesTheHookWithItsSourcePosition"), std::string::npos);
    EXPECT_EQ(record.code, -1);
    EXPECT_EQ(record.message, "open data.db failed: 14");

    MXP_WARNING(3, "plain");
    ASSERT_EQ(records_.size(), 2u);
    EXPECT_EQ(records_[1].code, 3);
    EXPECT_EQ(records_[1].message, "plain");
}

TEST_F(MXPLogTest, LineNamesTheFileByItsBaseName) {
    EXPECT_EQ(MXPWarningLine("/src/app/im/ZQCIMStore.cpp", 42, "void ZQCIMStore::open()", -1, "busy"),
              "WARNI [ZQCIMStore.cpp:42 void ZQCIMStore::open()] [err:-1] busy");
    EXPECT_EQ(MXPWarningLine("Plain.cpp", 1, "f", 0, "100%"), "WARNI [Plain.cpp:1 f] [err:0] 100%");
}

TEST_F(MXPLogTest, InformationIsOnePlainLine) {
    testing::internal::CaptureStderr();
    MXP_INFO("the %s screen is not built yet", "search");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "INFO the search screen is not built yet\n");
    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(records_[0].level, kMXPLogLevelInfo);
    EXPECT_EQ(records_[0].message, "the search screen is not built yet");
}

TEST(MXPLog, HookWithoutHandlerDoesNothing) {
    __MXPLogHandleWF_Release(2, nullptr, 0, nullptr, -1, "ignored");
}

} // namespace
