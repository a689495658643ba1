#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/support/AppTestHome.h"
#include "app/support/IMStoreTestDB.h"

#include "platform/base/Json.h"

#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using CursorAnswers = zqtest::IMAnswers;

// The connection keeper's pull reads every conversation's stored cursor.
class ZQCIMServiceCursors : public testing::Test {
protected:
    void SetUp() override {
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
    }
    void TearDown() override { ZQCIMSettings::sharedInstance()->resetForTesting(); }

    static bool quietListener() {
        ZQCIMDBListener::sharedInstance()->resetForTesting();
        return true;
    }
    zqtest::AppTestHome home_;
    bool quiet_ = quietListener();
    zqtest::VirtualTime time_;
    zqtest::IMStoreTestDB db_;
};

TEST_F(ZQCIMServiceCursors, EveryGroupAnswersItsStoredCursor) {
    db_.onQueue([](ZQCIMDB& db) { db.delRowInTable("zq_group_list", base::Dictionary()); });
    ASSERT_TRUE(db_.insert("zq_group_list", zqtest::dict({{"gid", "11"}, {"gtype", 1}, {"last_msgid", 120000}})));
    ASSERT_TRUE(db_.insert("zq_group_list", zqtest::dict({{"gid", "12"}, {"gtype", 6}, {"last_msgid", -1}})));
    auto answers = std::make_shared<CursorAnswers>();
    auto userInfo = base::Dictionary::create({{"method", "kGetGroupIdAndLastMsgId"}});
    ZQCIMService::sharedInstance()->getGroupIdAndLastMsgId(answers, userInfo);
    time_.runUntilIdle();
    ASSERT_EQ(answers->count, 1);
    EXPECT_EQ(answers->lastUserInfo, userInfo);
    auto rows = answers->last.array();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->count(), 2u);
    auto first = (*rows)[0].dictionary();
    auto second = (*rows)[1].dictionary();
    ASSERT_TRUE(first && second);
    // The id may come back as text or as a number, as the column holds it.
    auto text = [](const base::Value& value) {
        return value.string() ? *value.string() : std::to_string(value.int64Value());
    };
    EXPECT_EQ(text(first->get("gid")), "11");
    EXPECT_EQ(text(first->get("last_msgid")), "120000");
    EXPECT_EQ(text(second->get("gid")), "12");
    EXPECT_EQ(text(second->get("last_msgid")), "-1");
}

} // namespace
