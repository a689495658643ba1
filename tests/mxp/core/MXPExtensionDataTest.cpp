#include "mxp/core/MXPExtensionData.h"

#include "mxp/core/MXPBase64.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

using zqtest::bytes;

namespace {

TEST(MXPBase64, EncodeWithPadding) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case kCases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(b64_encode(bytes(c.plain)), bytes(c.encoded));
        EXPECT_EQ(MXPExtension::base64EncodedString(bytes(c.plain)), c.encoded);
        EXPECT_EQ(b64_decode(bytes(c.encoded)), bytes(c.plain));
    }
    const base::Data binary = {0xFB, 0xFF, 0x00, 0x3E};
    EXPECT_EQ(MXPExtension::base64EncodedString(binary), "+/8APg==");
}

TEST(MXPBase64, DecodeSkipsWhatIsNotInTheAlphabet) {
    struct Case {
        const char* name;
        const char* encoded;
        const char* plain;
    };
    const Case kCases[] = {
        {"blanks and line breaks", "Zm9v\r\nYm Fy", "foobar"},
        {"missing padding", "Zm9vYg", "foob"},
        {"padding in the middle", "Zm=9v", "foo"},
        {"single trailing character", "Zm9vY", "foo"},
        {"only junk", "=== \n*", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(b64_decode(bytes(c.encoded)), bytes(c.plain));
        EXPECT_EQ(MXPExtension::dataFromBase64String(c.encoded), bytes(c.plain));
    }
}

TEST(MXPExtensionData, UTF8StringRefusesInvalidBytes) {
    EXPECT_EQ(MXPExtension::UTF8String(bytes("中文")), "中文");
    EXPECT_EQ(MXPExtension::UTF8String(base::Data{}), "");
    EXPECT_EQ(MXPExtension::UTF8String(base::Data{0xE4, 0xB8}), std::nullopt);
    EXPECT_EQ(MXPExtension::UTF8String(base::Data{0xC0, 0xAF}), std::nullopt);
}

} // namespace
