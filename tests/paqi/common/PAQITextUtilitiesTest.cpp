/*
 * Checks the small text helpers: URL coding, tolerant dictionary reading, Base64, AES on whole
 * blocks, JSON conversion and the error text tables. The cases need no fixture, since each builds
 * its input in place and compares the returned value. Bad input is mostly expected to give an
 * empty optional or a fallback, and the tests fix which of the two applies.
 */
#include "paqi/common/PAQIAESAdditions.h"
#include "paqi/common/PAQIBase64Additions.h"
#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PaqiError.h"

#include "platform/base/Base64.h"
#include "platform/base/Cipher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PAQIStringAdditions, UrlEncodingKeepsOnlyUnreservedBytesAndWritesBlanksAsPlus) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // A blank is written as "+", so a real plus sign must become %2B or it would come back as a
    // blank. Escaping works on UTF-8 bytes, not characters: "é" is two bytes and gives two
    // escapes.
    const Case cases[] = {
        {"a b&c", "a+b%26c"},         {"é", "%C3%A9"}, {"AZaz09-._~", "AZaz09-._~"}, {"+86 138", "%2B86+138"},
        {"/?#=%", "%2F%3F%23%3D%25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PAQIStringAdditions::urlEncode(c.text), c.encoded);
    }
    EXPECT_EQ(PAQIStringAdditions::stringByDecodingURLFormat("a+b%26c"), "a b&c");
    // An escape without two hexadecimal digits makes the whole text undecodable; no partly decoded
    // text is returned.
    EXPECT_EQ(PAQIStringAdditions::stringByDecodingURLFormat("%zz"), std::nullopt);
    EXPECT_EQ(PAQIStringAdditions::md5Encrypt("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(PAQIStringAdditions::reverse("0123abcd"), "dcba3210");
}

TEST(PAQIDictionaryAddition, ReadersTolerateTheShapesAnswersComeIn) {
    auto answer = base::Dictionary::create({{"null", base::Value::null()},
                                            {"nullText", "(NULL)"},
                                            {"nullWord", "null"},
                                            {"five", 5},
                                            {"half", 2.5},
                                            {"mixed", "12ab"},
                                            {"letters", "ab"},
                                            {"list", base::Array::create({1})}});
    struct Case {
        const char* key;
        std::optional<std::string> text;
        int64_t integer;
    };
    // The fallback of -9 is used when the key is missing, the value is null or its type has no
    // number, as with the list. A text is always parsed instead, up to its first character that is
    // no digit: "12ab" gives 12, while "ab" gives 0 and not the fallback.
    const Case cases[] = {
        {"missing", std::nullopt, -9},
        {"null", std::nullopt, -9},
        {"nullText", std::nullopt, 0},
        {"nullWord", "null", 0},
        {"five", "5", 5},
        // Whole numbers round halves to even, as the number formatter does.
        {"half", "2", 2},
        {"mixed", "12ab", 12},
        {"letters", "ab", 0},
        {"list", "(\n    1\n)", -9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        if (std::string_view(c.key) != "list") {
            EXPECT_EQ(PAQIDictionaryAddition::stringForKey(*answer, c.key), c.text);
        }
        EXPECT_EQ(PAQIDictionaryAddition::integerForKey(*answer, c.key, -9), c.integer);
    }
}

TEST(PAQIBase64Additions, WrapsFullLinesAndDecodesLeniently) {
    // 57 bytes are 19 groups of three and give 19 times 4, or 76 characters. With the line break
    // that makes 78, so the length passed to encode counts the break too.
    std::string bytes(57, 'x');
    auto wrapped = PAQIBase64Additions::encode(bytes, 78);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->size(), 78u);
    EXPECT_EQ(wrapped->substr(76), "\r\n");
    EXPECT_EQ(PAQIBase64Additions::encode(std::string_view()), std::nullopt);
    auto plain = *PAQIBase64Additions::encode("passport");
    // A line break and a blank are put in after the first group of four, and the decoder must skip
    // both.
    auto broken = plain.substr(0, 4) + "\n " + plain.substr(4);
    EXPECT_EQ(PAQIBase64Additions::decodeToString(broken), "passport");
    // A lone padding sign carries no bytes and gives nothing rather than an empty result.
    EXPECT_EQ(PAQIBase64Additions::decode("="), std::nullopt);
}

TEST(PAQIAESAdditions, WorksOnWholeBlocksOnlyAndAnswersBase64BothWays) {
    // Twenty bytes are not a multiple of 16, and the call refuses them instead of padding, so
    // callers must fill the blocks first.
    base::Data twenty(20, 'a');
    EXPECT_EQ(PAQIAESAdditions::AES128Encrypt(twenty, "key", "iv"), std::nullopt);
    base::Data block(32, 'a');
    auto cipher = PAQIAESAdditions::AES128Encrypt(block, "0123456789abcdef", "fedcba9876543210");
    ASSERT_TRUE(cipher);
    // The answer is Base64 text, not raw cipher bytes: 32 bytes make 11 groups of four, which is
    // 44 characters.
    EXPECT_EQ(cipher->size(), 44u);
    // Short key and vector texts are filled with zero bytes to 16.
    auto shortKey = PAQIAESAdditions::AES128Encrypt(block, "k", "v");
    base::Data key(16, 0), iv(16, 0);
    key[0] = 'k';
    iv[0] = 'v';
    auto expected =
        base::Cipher::encrypt(base::Cipher::Algorithm::Aes128Cbc, key, iv, block, base::Cipher::Padding::None);
    std::string expectedText = base::base64Encode(expected.value());
    EXPECT_EQ(shortKey, base::Data(expectedText.begin(), expectedText.end()));
    // Decryption takes raw bytes, so the Base64 from encryption has to be removed first. Its own
    // answer is Base64 again, which is why the clear block is encoded before the comparison.
    auto clear = PAQIAESAdditions::AES128Decrypt(base::base64Decode(std::string(cipher->begin(), cipher->end())),
                                                 "0123456789abcdef", "fedcba9876543210");
    std::string blockText = base::base64Encode(block);
    EXPECT_EQ(clear, base::Data(blockText.begin(), blockText.end()));
}

TEST(PAQIJSONUtility, TextsPassThroughAndBadInputGivesNothing) {
    // A text is returned without JSON quotes, so passing an already serialised text through does
    // no harm.
    EXPECT_EQ(PAQIJSONUtility::stringFromJSONObject(base::Value("as is")), "as is");
    EXPECT_EQ(PAQIJSONUtility::stringFromJSONObject(base::Value(base::Dictionary::create({{"a", 1}}))), "{\"a\":1}");
    EXPECT_FALSE(PAQIJSONUtility::objectFromJSONString("").hasValue());
    EXPECT_FALSE(PAQIJSONUtility::objectFromJSONString("{").hasValue());
    // The byte 0xff can't occur in UTF-8, so no text can be made of this data.
    EXPECT_EQ(PAQIJSONUtility::stringFromJSONData(base::Data{0xff, 0xfe}), std::nullopt);
}

TEST(PaqiError, TablesAndTheirFallbacks) {
    struct Case {
        int64_t code;
        const char* general;
        const char* oauth;
        const char* sms;
    };
    // The sign-up table has its own texts for 0 and 5 and otherwise matches the general one, as
    // with 4 and 400021. The OAuth lookup does not fall back on the general table: 4 is known
    // there but gives the unknown-error text here. Codes 7, 130002 and -3 are in none of the
    // three.
    const Case cases[] = {
        {0, "成功", "未知错误", "注册成功"},
        {4, "登录密码错误", "未知错误", "登录密码错误"},
        {5, "未知错误", "未知错误", "手机号已被注册"},
        {7, "未知错误", "未知错误", "未知错误"},
        {130019, "用户名格式错误", "未知错误", "用户名格式错误"},
        {130002, "未知错误", "未知错误", "未知错误"},
        {-1, "请求错误", "系统其他错误", "请求错误"},
        {-3, "未知错误", "未知错误", "未知错误"},
        {119990, "未知错误", "用户未登录", "未知错误"},
        {400021, "用户不在线", "未知错误", "用户不在线"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(PaqiError::getErrorStrWithCode(c.code), c.general);
        EXPECT_EQ(PaqiError::getOauthErrorStrWithCode(c.code), c.oauth);
        EXPECT_EQ(PaqiError::getSmsRegErrorStrWithCode(c.code), c.sms);
    }
}

} // namespace
