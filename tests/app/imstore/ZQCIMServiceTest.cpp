#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"

#include "platform/base/Json.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

class Answers : public ZQCIMServiceDelegate {
public:
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override {
        last = result;
        lastUserInfo = userInfo;
    }
    base::Value last;
    std::shared_ptr<base::Dictionary> lastUserInfo;
};

TEST(ZQCIMService, NoticeCountsReadFromTheNoticeRecord) {
    struct Case {
        const char* name;
        std::optional<std::string> content;
        const char* expected;
    };
    const Case kCases[] = {
        {"no record", std::nullopt, R"({"atme":"0","fans":"0","replyme":"0","zan":"0","feed":"0","gift":"0"})"},
        {"object with numbers and text", R"({"replyme":4,"atme":"2","gift":1})",
         R"({"atme":"2","fans":"0","replyme":"4","zan":"0","feed":"0","gift":"1"})"},
        {"array led by the record", R"([{"fans":3,"feed":9},{"fans":8}])",
         R"({"atme":"0","fans":"3","replyme":"0","zan":"0","feed":"9","gift":"0"})"},
        {"damaged record", "{", R"({"atme":"0","fans":"0","replyme":"0","zan":"0","feed":"0","gift":"0"})"},
    };
    zqtest::VirtualTime time;
    auto answers = std::make_shared<Answers>();
    auto& store = *ZQCIMService::sharedInstance();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        store.resetForTesting();
        store.tables().noticeContent = c.content;
        auto userInfo = base::Dictionary::create({{"method", "allUnreadNum"}});
        store.getNewMessagesCount(answers, userInfo);
        time.runUntilIdle();
        EXPECT_EQ(answers->last, base::Json::parse(c.expected));
        EXPECT_EQ(answers->lastUserInfo, userInfo);
    }
}

TEST(ZQCIMService, HiddenKindsAreLeftOutOfTheUnreadCounts) {
    zqtest::VirtualTime time;
    auto answers = std::make_shared<Answers>();
    auto& store = *ZQCIMService::sharedInstance();
    store.resetForTesting();
    store.tables().groupNewsUnread = 2;
    store.tables().forumUserList = {{"5", {.unread_count = 3, .isOfficial = true}}};
    auto& settings = *ZQCIMSettings::sharedInstance();
    settings.resetForTesting();
    settings.setNewsHidden(true);
    settings.setOfficalForumNewsHidden(true);

    store.queryAllUnreadMessagesCount(answers, nullptr);
    time.runUntilIdle();
    auto counts = answers->last.dictionary();
    ASSERT_TRUE(counts);
    EXPECT_FALSE(counts->contains("newsUnreadCount"));
    EXPECT_FALSE(counts->contains("forumUnreadCount"));
    EXPECT_EQ(counts->get("outForumUnreadCount"), base::Value(0));
    settings.resetForTesting();
}

} // namespace
