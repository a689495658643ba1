// The XML answers of passport pages. Whatever a page sends, the reader gives
// nothing or a tree of nodes no deeper than its bound whose texts are whole
// UTF-8 (so the tree writes as JSON); a document that starts with a document
// type declaration always gives nothing.
#include "paqi/common/PAQIXmlDictionaryParser.h"

#include "platform/base/Json.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The depth of the element nodes under `node`, itself counted.
size_t depthOf(const base::Dictionary& node, size_t depth) {
    if (depth > PAQIXmlDictionaryParser::kMaxDepth + 1)
        std::abort();
    size_t deepest = depth;
    for (const auto& [key, value] : node) {
        std::shared_ptr<base::Dictionary> child = value.dictionary();
        if (child && key != "text")
            deepest = std::max(deepest, depthOf(*child, depth + 1));
        if (auto list = value.array()) {
            for (const auto& entry : *list) {
                if (auto element = entry.dictionary())
                    deepest = std::max(deepest, depthOf(*element, depth + 1));
            }
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto root = PAQIXmlDictionary::dictionaryWithXMLString(text);
    if (!root)
        return 0;
    if (text.starts_with("<!DOCTYPE"))
        std::abort();
    if (depthOf(*root, 1) > PAQIXmlDictionaryParser::kMaxDepth)
        std::abort();
    (void)PAQIXmlDictionary::innerText(*root);
    (void)PAQIXmlDictionary::childNodes(*root);
    if (!base::Json::write(base::Value(root)))
        std::abort();
    return 0;
}
