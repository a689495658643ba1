/*
 * Checks how XML text becomes nested dictionaries, which inputs are refused and how the result is
 * read. Each element with children turns into a node that carries its name under "bodyName", and a
 * leaf turns into plain text. Most results are compared as JSON, which covers names, nesting and
 * key order in one go.
 */
#include "paqi/common/PAQIXmlDictionaryParser.h"

#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A null node gives "nothing", so refused documents fit in the same table as parsed ones.
std::string jsonOf(const std::shared_ptr<base::Dictionary>& node) {
    if (!node)
        return "nothing";
    return base::Json::write(base::Value(node)).value_or("unwritable");
}

TEST(PAQIXmlDictionaryParser, DocumentsBecomeNestedNodes) {
    struct Case {
        const char* name;
        const char* xml;
        const char* json;
    };
    // A name that occurs again turns its value into an array, and text interrupted by a child is
    // kept as separate runs. In the broken document the parser fails while <b> is still open: its
    // node is already attached, but its text "2" has not been stored, so only the name remains.
    const Case cases[] = {
        {"client answer", "<client><data><errno>0</errno><res><uid>1</uid></res></data></client>",
         R"({"bodyName":"client","data":{"bodyName":"data","errno":"0","res":{"bodyName":"res","uid":"1"}}})"},
        {"repeated children", "<r><item>a</item><item>b</item><item>c</item></r>",
         R"({"bodyName":"r","item":["a","b","c"]})"},
        {"empty leaf", "<r><empty/></r>", R"({"bodyName":"r","empty":""})"},
        {"indentation leaves no text", "<r>\n  <a>1</a>\n  <b>2</b>\n</r>", R"({"bodyName":"r","a":"1","b":"2"})"},
        {"root with text only", "<root>  hello \n</root>", R"({"bodyName":"root","text":"hello"})"},
        {"text in runs", "<r>one<a>1</a>two</r>", R"({"bodyName":"r","text":["one","two"],"a":"1"})"},
        {"attributes, comments and CDATA ignored", "<r x=\"1\"><!-- c --><a y=\"2\">v</a><![CDATA[skip]]></r>",
         R"({"bodyName":"r","a":"v"})"},
        {"predefined entities", "<r><a>x &amp; y</a></r>", R"({"bodyName":"r","a":"x & y"})"},
        {"stops at the first error, keeps what it built", "<r><a>1</a><b>2</r>",
         R"({"bodyName":"r","a":"1","b":{"bodyName":"b"}})"},
        {"not XML", "plain text", "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonOf(PAQIXmlDictionary::dictionaryWithXMLString(c.xml)), c.json);
    }
}

TEST(PAQIXmlDictionaryParser, RefusesDocumentTypesEntitiesAndOversizedInput) {
    // A document type is refused outright, before its entities could be expanded. The result is
    // null, not a partial tree.
    const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>
<lolz>&lol2;</lolz>)";
    EXPECT_EQ(PAQIXmlDictionary::dictionaryWithXMLString(laughs), nullptr);
    const std::string external = R"(<!DOCTYPE r SYSTEM "file:///etc/passwd"><r>&x;</r>)";
    EXPECT_EQ(PAQIXmlDictionary::dictionaryWithXMLString(external), nullptr);
    // The tags add seven bytes to a body already at the limit, so the whole text is just over it.
    std::string large = "<r>" + std::string(PAQIXmlDictionaryParser::kMaxDocumentBytes, 'x') + "</r>";
    EXPECT_EQ(PAQIXmlDictionary::dictionaryWithXMLString(large), nullptr);
    std::string deep;
    // The tags are never closed and go ten levels past the limit. Parsing stops there but keeps
    // the levels built so far.
    for (size_t i = 0; i < PAQIXmlDictionaryParser::kMaxDepth + 10; ++i)
        deep += "<d>";
    auto tree = PAQIXmlDictionary::dictionaryWithXMLString(deep);
    ASSERT_TRUE(tree);
    size_t depth = 0;
    // The root counts as the first level, and the walk ends where "d" no longer holds a node.
    for (auto node = tree; node; node = node->lookup("d").dictionary())
        ++depth;
    EXPECT_EQ(depth, PAQIXmlDictionaryParser::kMaxDepth);
}

TEST(PAQIXmlDictionaryParser, NodeAccessors) {
    auto node = PAQIXmlDictionary::dictionaryWithXMLString("<r>one<a>1</a>two</r>");
    ASSERT_TRUE(node);
    EXPECT_EQ(PAQIXmlDictionary::nodeName(*node), "r");
    // Text runs are joined with a line break, and childNodes leaves out both the name and the
    // text.
    EXPECT_EQ(PAQIXmlDictionary::innerText(*node), "one\ntwo");
    EXPECT_EQ(jsonOf(PAQIXmlDictionary::childNodes(*node)), R"({"a":"1"})");
    auto leafOnly = PAQIXmlDictionary::dictionaryWithXMLString("<r>only</r>");
    EXPECT_EQ(PAQIXmlDictionary::childNodes(*leafOnly), nullptr);
}

} // namespace
