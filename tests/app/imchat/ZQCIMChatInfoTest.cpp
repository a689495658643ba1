// The chat identity: its two-text dictionary form and the validity rule.
#include "app/imchat/ZQCIMChatInfo.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

// Both entries must be non-empty texts and the type must not be zero, otherwise no identity is
// made. A dictionary that passes is read, then written back and compared.
TEST(ZQCIMChatInfoTest, ReadFromTheNotificationDictionary) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> dictionary;
        bool made;
        int32_t type;
    };
    // The type has to arrive as text: "2" is accepted but the number 2 is not. Every accepted case
    // uses the id "88", which the checks below rely on.
    const Case kCases[] = {
        {"private chat", zqtest::dict({{"chatObjIdKey", "88"}, {"chatTypeKey", "2"}}), true, 2},
        {"empty type text", zqtest::dict({{"chatObjIdKey", "88"}, {"chatTypeKey", ""}}), false, 0},
        {"type zero", zqtest::dict({{"chatObjIdKey", "88"}, {"chatTypeKey", "0"}}), false, 0},
        {"type as a number is no text", zqtest::dict({{"chatObjIdKey", "88"}, {"chatTypeKey", 2}}), false, 0},
        {"no object id", zqtest::dict({{"chatTypeKey", "1"}}), false, 0},
        {"empty object id", zqtest::dict({{"chatObjIdKey", ""}, {"chatTypeKey", "1"}}), false, 0},
        {"no dictionary", nullptr, false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto info = ZQCIMChatInfo::chatInfo(c.dictionary.get());
        // Stops the test if an identity is missing or unexpected, so the loop can skip the null
        // results that are correct.
        ASSERT_EQ(info != nullptr, c.made);
        if (!info)
            continue;
        EXPECT_EQ(info->chatType, c.type);
        EXPECT_EQ(info->chatObjId, "88");
        auto form = info->formatToDictionary();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->get("chatObjIdKey").stringOr(), "88");
        // The type is written as text again, 2 becoming "2", so the result can be read back by
        // chatInfo.
        EXPECT_EQ(form->get("chatTypeKey").stringOr(), std::to_string(c.type));
    }
}

// The same id "11" is used as type 1 and type 3, so each comparison fails or passes on the type
// alone.
TEST(ZQCIMChatInfoTest, EqualityAndMembershipNeedIdAndType) {
    const auto group = ZQCIMChatInfo::chatInfo(std::string("11"), 1);
    const auto room = ZQCIMChatInfo::chatInfo(std::string("11"), 3);
    ASSERT_TRUE(group && room);
    EXPECT_TRUE(group->isEqualToChatInfo(ZQCIMChatInfo::chatInfo(std::string("11"), 1)));
    EXPECT_FALSE(group->isEqualToChatInfo(room));
    EXPECT_FALSE(group->isEqualToChatInfo(nullptr));
    // An identity made without id and type is invalid: it equals no valid chat and has no
    // dictionary form.
    EXPECT_FALSE(group->isEqualToChatInfo(std::make_shared<ZQCIMChatInfo>()));
    EXPECT_TRUE(group->isEqualTo(std::string("11"), 1));
    // Type 0 is no wildcard: it does not match a chat of type 1, even with the same id.
    EXPECT_FALSE(group->isEqualTo(std::string("11"), 0));
    EXPECT_FALSE(group->isEqualTo(std::nullopt, 1));
    EXPECT_FALSE(ZQCIMChatInfo::isValidChatInfo(std::make_shared<ZQCIMChatInfo>()));
    EXPECT_EQ(std::make_shared<ZQCIMChatInfo>()->formatToDictionary(), nullptr);
    EXPECT_EQ(ZQCIMChatInfo::chatInfo(std::string("11"), 0), nullptr);

    // The invalid entry comes first on purpose, so the search has to pass over it to find the
    // room. An empty id or type 0 is never found, although that entry has neither a proper id nor
    // a type.
    const std::vector<std::shared_ptr<ZQCIMChatInfo>> open = {std::make_shared<ZQCIMChatInfo>(), room};
    EXPECT_TRUE(ZQCIMChatInfo::isChatInfoInArray(std::string("11"), 3, open));
    EXPECT_FALSE(ZQCIMChatInfo::isChatInfoInArray(std::string("11"), 1, open));
    EXPECT_FALSE(ZQCIMChatInfo::isChatInfoInArray(std::string(""), 3, open));
    EXPECT_FALSE(ZQCIMChatInfo::isChatInfoInArray(std::string("11"), 0, open));
    EXPECT_FALSE(ZQCIMChatInfo::isChatInfoInArray(std::string("11"), 3, {}));
}

} // namespace
