#include "app/imstore/ZQCIMService.h"

#include "platform/base/Json.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CursorAnswers : public ZQCIMServiceDelegate {
public:
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override {
        last = result;
        lastUserInfo = userInfo;
        ++count;
    }
    base::Value last;
    std::shared_ptr<base::Dictionary> lastUserInfo;
    int count = 0;
};

TEST(ZQCIMServiceCursors, EveryGroupAnswersItsLargestRecordIdOrNull) {
    zqtest::VirtualTime time;
    auto answers = std::make_shared<CursorAnswers>();
    auto& store = *ZQCIMService::sharedInstance();
    store.resetForTesting();
    auto& tables = store.tables();
    tables.groupList = {{"11", 1}, {"12", 6}, {"13", 1}};
    // Record ids compare as numbers, not as the texts the table is keyed by.
    for (const char* recordId : {"900", "1200", "350"})
        tables.groupMessages["11"][recordId] = base::Dictionary::create({{"recordId", recordId}});
    tables.groupMessages["12"]["-100"] = base::Dictionary::create({{"recordId", "-100"}});
    // Messages of a group the list does not hold are not asked for.
    tables.groupMessages["99"]["500"] = base::Dictionary::create({{"recordId", "500"}});

    auto userInfo = base::Dictionary::create({{"method", "kGetGroupIdAndLastMsgId"}});
    store.getGroupIdAndLastMsgId(answers, userInfo);
    EXPECT_EQ(answers->count, 0) << "answers come later, on the main queue";
    time.runUntilIdle();
    ASSERT_EQ(answers->count, 1);
    EXPECT_EQ(answers->lastUserInfo, userInfo);
    EXPECT_EQ(answers->last, base::Json::parse(R"([{"gid":"11","last_msgid":1200},{"gid":"12","last_msgid":-100},)"
                                               R"({"gid":"13","last_msgid":null}])"));
    store.resetForTesting();
}

} // namespace
