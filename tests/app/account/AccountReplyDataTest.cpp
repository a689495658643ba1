/*
 * Hand-built reply dictionaries go through the parsers for the login, user name and name check
 * replies, and the tests check what each parser keeps of them. LoginData, UnameData and
 * CheckUnameData read the same keys for the error and the suggested names, and only LoginData
 * fills in a fallback error text. Each test builds its own replies, so none relies on another
 * having run. The last test leaves the replies and sends a stored account through an archive and
 * back.
 */
#include "app/account/CheckUnameData.h"
#include "app/account/LoginData.h"
#include "app/account/UnameData.h"

#include "app/database/UserAccountDef.h"
#include "platform/base/Archive.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

TEST(LoginData, ErrorCodeAndMessage) {
    struct Case {
        const char* name;
        base::Value code;
        base::Value message;
        int32_t expectedCode;
        std::optional<std::string> expectedText;
    };
    // The code may be text or a number, and an array reads as 0. The fallback text appears only
    // for a failure whose message is missing or empty: "9" with "" gives 9 and the fallback, while
    // "0" with "" keeps the empty text and 0 with no message gives none.
    const Case kCases[] = {
        {"numeric text", base::Value("5"), base::Value("bad"), 5, "bad"},
        {"number", base::Value(7), base::Value(), 7, "登录失败，请稍后再试"},
        {"neither", base::Value(base::Array::create()), base::Value(), 0, std::nullopt},
        {"success", base::Value(0), base::Value(), 0, std::nullopt},
        {"empty message on a failure", base::Value("9"), base::Value(""), 9, "登录失败，请稍后再试"},
        {"empty message on success", base::Value("0"), base::Value(""), 0, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto reply = base::Dictionary::create({{"error_code", c.code}});
        // A case without a message leaves the key out altogether, so it tests an absent key and
        // not a null one.
        if (c.message.hasValue())
            reply->set("error_msg", c.message);
        auto data = LoginData::initWithReply(*reply);
        // The error object exists for code 0 too, so a success is told by errorCode and not by a
        // missing error.
        ASSERT_TRUE(data->error);
        EXPECT_EQ(data->error->errorCode, c.expectedCode);
        EXPECT_EQ(data->error->errorContent, c.expectedText);
    }
}

TEST(LoginData, FieldsFromTheReply) {
    auto reply = base::Dictionary::create({
        {"anti", base::Value(base::Dictionary::create({{"zqs", base::Value("x")}}))},
        {"user", base::Value(base::Dictionary::create({{"id", base::Value("1")}}))},
        {"suggnames", base::Value(base::Array::create({base::Value("a"), base::Value("b")}))},
        {"retrytime", base::Value(30)},
    });
    auto login = LoginData::initWithReply(*reply);
    ASSERT_TRUE(login->anti && login->user && login->suggestList);
    EXPECT_EQ(login->suggestList->count(), 2u);
    EXPECT_EQ(login->retime, 30);
    // An explicit null reads as 0.
    EXPECT_EQ(LoginData::initWithReply(*base::Dictionary::create({{"retrytime", base::Value::null()}}))->retime, 0);

    auto uname = UnameData::initWithReply(*reply);
    EXPECT_EQ(uname->antiDict, login->anti);
    EXPECT_EQ(uname->suggestList->count(), 2u);
    // Only a login gets the fallback text.
    auto check = CheckUnameData::initWithReply(*base::Dictionary::create({{"error_code", base::Value(3)}}));
    EXPECT_EQ(check->error->errorCode, 3);
    EXPECT_FALSE(check->error->errorContent);
}

TEST(LoginData, SuggestedNamesOnlyWhenTheReplyHasThem) {
    auto empty = base::Dictionary::create({{"error_code", "36"}, {"suggnames", base::Value(base::Array::create())}});
    auto none = base::Dictionary::create({{"error_code", "36"}});
    // A missing key gives a null list, an empty array gives a list of count 0. All three parsers
    // have to keep the two apart.
    for (const auto& reply : {empty, none}) {
        const bool given = reply->contains("suggnames");
        SCOPED_TRACE(given ? "empty array" : "no names");
        auto login = LoginData::initWithReply(*reply);
        auto fill = UnameData::initWithReply(*reply);
        auto check = CheckUnameData::initWithReply(*reply);
        for (const auto& list : {login->suggestList, fill->suggestList, check->suggestList}) {
            EXPECT_EQ(static_cast<bool>(list), given);
            if (list) {
                EXPECT_EQ(list->count(), 0u);
            }
        }
    }
}

TEST(UserAccountDef, ArchivesUnderItsOwnKeys) {
    base::ClassRegistry::add<UserAccountDef>();
    auto def = std::make_shared<UserAccountDef>();
    def->uName = "reader";
    def->uZqs = "token";
    auto restored = zqtest::decodedAs<UserAccountDef>(base::Archive::encode(base::Value(def)).ensureOk());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->uName, "reader");
    EXPECT_EQ(restored->uZqs, "token");
}

} // namespace
