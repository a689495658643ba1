#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the XML answers of passport pages into nested dictionaries: each
// element is a node {"bodyName": name, <child name>: child, "text": text},
// where a child without children of its own collapses to its text, repeated
// children become an array, and "text" holds the element's own trimmed
// character data (an array when it comes in several runs). Attributes,
// comments, processing instructions and CDATA sections are ignored.
//
// The answers are page content: a document with a document type
// declaration (and so any entity of its own) is refused, and so is one
// larger than kMaxDocumentBytes or nested deeper than kMaxDepth. Reading
// stops at the first error and keeps what was built until then.
class PAQIXmlDictionaryParser {
public:
    static constexpr size_t kMaxDocumentBytes = 256 * 1024;
    static constexpr size_t kMaxDepth = 64;

    explicit PAQIXmlDictionaryParser(std::string_view data);

    // The root node, or nothing when no element started.
    const std::shared_ptr<base::Dictionary>& root() const { return root_; }

    // Event handlers; public for the reader's callbacks.
    void startElement(std::string name);
    void endElement();
    void characters(std::string_view text);
    void setInCData(bool inCData) { inCData_ = inCData; }

private:
    void endTextRun();

    std::shared_ptr<base::Dictionary> root_;
    std::vector<std::shared_ptr<base::Dictionary>> stack_;
    std::string text_;
    bool inCData_ = false;
    bool stopped_ = false;
};

// Entry points and accessors on nodes.
namespace PAQIXmlDictionary {

std::shared_ptr<base::Dictionary> dictionaryWithXMLString(std::string_view text);
std::shared_ptr<base::Dictionary> dictionaryWithXMLData(const base::Data& data);
// The node without "bodyName" and "text"; nothing when that leaves it empty.
std::shared_ptr<base::Dictionary> childNodes(const base::Dictionary& node);
std::optional<std::string> nodeName(const base::Dictionary& node);
// "text" joined with line breaks when it is an array, the text itself, or
// the empty text.
std::string innerText(const base::Dictionary& node);

} // namespace PAQIXmlDictionary
