#include "app/share/ZQCDesModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The share key of these tests; the cipher takes its first eight bytes.
const std::string kDesShareKey = "0123456789abcdef0123456789abcdef";

// Vectors made with the openssl command line, e.g. (one line)
//   printf 'app-key-of-sender' | openssl enc -des-ecb -K 3031323334353637 -nosalt
//       -provider legacy -provider default | base64
TEST(ZQCDesModelTest, KeysRoundTripAgainstVectorsMadeElsewhere) {
    struct Case {
        const char* key;
        const char* plain;
        const char* sealed;
    } cases[] = {
        {"0123456789abcdef0123456789abcdef", "app-key-of-sender", "ROvmBDKdrZ/ugd4WdqcnYhtOTJ0Ag3hc"},
        {"0123456789abcdef0123456789abcdef", "zhuan分享", "GDa5l+Z0+mXsu6qj7RQfFg=="},
        // A key text shorter than a DES key is padded with zero bytes.
        {"key", "k", "5tuxEZabu9o="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(ZQCDesModel::base64StringFromText(c.plain, c.key), c.sealed);
        EXPECT_EQ(ZQCDesModel::textFromBase64String(c.sealed, c.key), c.plain);
    }
    // Only the first eight characters of the share key take part.
    EXPECT_EQ(ZQCDesModel::textFromBase64String("ROvmBDKdrZ/ugd4WdqcnYhtOTJ0Ag3hc", "01234567zzzz"),
              "app-key-of-sender");
}

TEST(ZQCDesModelTest, BadInputGivesNoTextAndEmptyGivesEmpty) {
    EXPECT_EQ(ZQCDesModel::textFromBase64String("", kDesShareKey), "");
    EXPECT_EQ(ZQCDesModel::base64StringFromText("", kDesShareKey), "");
    struct Case {
        const char* why;
        std::string text;
        std::string key;
    } cases[] = {
        {"one Base64 character", "a", kDesShareKey},
        {"a character outside the alphabet", "ROvm*DKdrZ/ugd4WdqcnYhtOTJ0Ag3hc", kDesShareKey},
        {"not ASCII", "ROvm\xc3\xa9KdrZ/ugd4WdqcnYhtOTJ0Ag3hc", kDesShareKey},
        {"the wrong key (bad padding)", "ROvmBDKdrZ/ugd4WdqcnYhtOTJ0Ag3hc", "76543210"},
        {"not a whole block", "ROvmBDKd", kDesShareKey},
        {"a key text longer than the cipher takes", "ROvmBDKdrZ/ugd4WdqcnYhtOTJ0Ag3hc", kDesShareKey + "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(ZQCDesModel::textFromBase64String(c.text, c.key));
    }
    // Bytes that decrypt but are not UTF-8.
    auto sealed = ZQCDesModel::DESEncrypt(std::vector<uint8_t>{0xff, 0xfe, 0x41}, kDesShareKey);
    ASSERT_TRUE(sealed);
    EXPECT_FALSE(ZQCDesModel::textFromBase64String(ZQCDesModel::base64EncodedStringFrom(*sealed), kDesShareKey));
}

TEST(ZQCDesModelTest, Base64SkipsBlanksAndPaddingWhereverTheyStand) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", std::string()},
        {"QUJD", std::string("ABC")},
        {"QU\r\nJD", std::string("ABC")},
        {"Q=UJ D", std::string("ABC")},
        {"QUI=", std::string("AB")},
        {"QUI", std::string("AB")},
        {"QQ==", std::string("A")},
        {"QUJDR", std::nullopt},
        {"QUJ-", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = ZQCDesModel::dataWithBase64EncodedString(c.text);
        ASSERT_EQ(decoded.has_value(), c.bytes.has_value());
        if (decoded) {
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *c.bytes);
        }
    }
    EXPECT_EQ(ZQCDesModel::base64EncodedStringFrom(std::vector<uint8_t>{'A', 'B'}), "QUI=");
}

TEST(ZQCDesModelTest, RequestCheckIsTheTailOfTheKeyAndTimeDigest) {
    // printf '0123456789abcdef0123456789abcdef1700000000' | md5sum
    //   224dd730e3a37f3a004dbf08aaaef729
    EXPECT_EQ(ZQCDesModel::scrKey(kDesShareKey, "1700000000"), "08aaaef729");
}

} // namespace
