/*
 * Checks how typed chat text splits into plain, link and emoticon elements, how links are found in
 * running text, and how text is cut to a length. Two helpers flatten results into strings, so one
 * comparison per case covers order, kind and content. The emoticon lookups read a shared face-code
 * table, which one test replaces before parsing.
 */
#include "RichTextTestSupport.h"

#include "app/richtext/ZQCLinkMatcher.h"
#include "app/richtext/ZQCRichTextUtility.h"

namespace {

// Elements as "type:text" (emoticons "2:resource/c").
std::vector<std::string> chatElements(std::string_view text) {
    auto array = base::Array::create();
    ZQCRichTextUtility::sharedInstance()->parserSendText(text, *array);
    std::vector<std::string> out;
    for (const auto& value : *array) {
        auto dict = value.dictionary();
        std::string item = dict->get("type").stringOr() + ":" + dict->get("text").stringOr();
        if (dict->contains("c"))
            item += "/" + dict->get("c").stringOr();
        if (dict->contains("link")) {
            EXPECT_EQ(dict->get("link").stringOr(), dict->get("text").stringOr());
        }
        out.push_back(item);
    }
    return out;
}

// Match positions are byte offsets into the UTF-8 text with an exclusive end, so end - begin is
// the length to cut out.
std::vector<std::string> links(std::string_view text) {
    std::vector<std::string> out;
    for (const auto& match : ZQCLinkMatcher::findAll(text))
        out.emplace_back(text.substr(match.begin, match.end - match.begin));
    return out;
}

using ChatElementTest = zqtest::RichTextTest;

TEST_F(ChatElementTest, TypedTextBecomesElementsInOrder) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        V expected;
    };
    // A tag at the very start still yields an empty text element before it. An empty, unknown or
    // unclosed tag stays text: in "x#(跳#(微笑)y" the first opening is never closed before the second
    // begins, so "x#(跳" is text and only 微笑 is read.
    const Case kCases[] = {
        {"just text", {"0:just text"}},
        {"http://a.example.com/x go", {"1:http://a.example.com/x", "0: go"}},
        {"#()", {"0:#()"}},
        {"#(微笑)hi", {"0:", "2:smile/微笑", "0:hi"}},
        {"a#(微笑)b", {"0:a", "2:smile/微笑", "0:b"}},
        {"x#(跳#(微笑)y", {"0:x#(跳", "2:smile/微笑", "0:y"}},
        {"#(微笑)#(不知道)#(跳舞)", {"0:", "2:smile/微笑", "0:#(不知道)", "2:dance/跳舞"}},
        {"see www.example.com!", {"0:see ", "1:www.example.com", "0:!"}},
        {"", {}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(chatElements(c.text), c.expected) << c.text;
}

TEST_F(ChatElementTest, TagsAreReadByTheFaceCodeTableAlone) {
    // A face the face-code table maps to a name the kind table lacks is
    // still an emoticon element; the kind table knows no faces.
    ZQCZQCEmojiChange::sharedInstance()->setTableForTesting({{"哈哈", "laugh"}});
    // The replacement table no longer holds 微笑, so its tag falls back to plain text.
    EXPECT_EQ(chatElements("#(哈哈)#(微笑)"), (std::vector<std::string>{"0:", "2:laugh/哈哈", "0:#(微笑)"}));
    EXPECT_FALSE(ZQCEmojiInfo::sharedInstance()->getEmojiType("哈哈"));
    // The lookup runs from face to resource name only; a resource name is not itself a face.
    EXPECT_FALSE(ZQCZQCEmojiChange::sharedInstance()->emojiResourceNameForFace("laugh"));
}

TEST_F(ChatElementTest, LinkMatcherFollowsThePattern) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        V expected;
    };
    // A match may stop inside a word: "museum" is cut after "muse", and "x.uk.co" ends at "x.uk".
    const Case kCases[] = {
        {"https://a.b.example.org:8080/p?q=1#f end", {"https://a.b.example.org:8080/p?q=1#f"}},
        {"ftp://files.example.museum", {"ftp://files.example.muse"}},
        {"http://nodot", {}},
        {"mail.example.com.cn:80/x", {"mail.example.com.cn:80/x"}},
        {"abc.def", {}},
        {"news.example.com.cn中文", {"news.example.com.cn"}},
        {"a.com b.net", {"a.com", "b.net"}},
        {"x.uk.co", {"x.uk"}},
        {"http://例子.com", {}},
        {"-.-.com", {"-.-.com"}},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(links(c.text), c.expected) << c.text;
}

TEST_F(ChatElementTest, LinkMatcherIsLinearAndCapped) {
    // Input that makes a backtracking engine retry every start over the
    // whole run: many dots and letters without a top-level name.
    std::string hostile;
    for (int i = 0; i < 200000; ++i)
        hostile += "a.";
    EXPECT_TRUE(ZQCLinkMatcher::findAll(hostile).empty());
    // The spaces fill the whole scanned range, so "x.com" starts at the first byte past it.
    std::string tail(ZQCLinkMatcher::kMaxScannedBytes, ' ');
    tail += "x.com";
    EXPECT_TRUE(ZQCLinkMatcher::findAll(tail).empty());
}

} // namespace

#include "app/richtext/ZQCTextCut.h"

#include "platform/base/Utf16.h"

namespace {

TEST(TextCutTest, NeverSplitsASurrogatePair) {
    const std::string emoji = "😀";
    // The emoji takes UTF-16 units 140 and 141. A cut at 140 would keep half of it, so only the
    // 139 letters remain; a cut at 141 keeps it whole.
    const std::string text = std::string(139, 'a') + emoji + "tail";
    const std::string cut = ZQCFirstCharacters(text, 140);
    EXPECT_EQ(cut, std::string(139, 'a'));
    EXPECT_TRUE(base::isValidUtf8(cut));
    EXPECT_EQ(ZQCFirstCharacters(text, 141), std::string(139, 'a') + emoji);
    EXPECT_EQ(ZQCFirstCharacters("abc", 140), "abc");
}

} // namespace
