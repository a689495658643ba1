/*
 * Builds nested dictionaries from the events of the Expat parser, all within the constructor. The
 * callbacks reach the object through Expat's user data: a start tag pushes a node on stack_, an
 * end tag pops it and collapses a leaf to its text. Character data gathers in text_ until the next
 * tag, when endTextRun moves it into the node on top of the stack. Stopping from inside a callback
 * goes through a per-thread parser pointer that is valid only while XML_Parse runs.
 */
#include "paqi/common/PAQIXmlDictionaryParser.h"

#include "platform/base/StringUtils.h"

#include <expat.h>

namespace {

constexpr const char* kBodyNameKey = "bodyName";
constexpr const char* kTextKey = "text";

// Stores `value` under `key`, turning a repeated key into an array.
void addValue(base::Dictionary& node, const std::string& key, base::Value value) {
    base::Value* existing = node.find(key);
    if (!existing) {
        node.set(key, std::move(value));
        return;
    }
    // The first repeat makes an array of the old and the new value; later ones are appended here,
    // so document order is kept.
    if (auto* list = existing->arrayView()) {
        list->add(std::move(value));
        return;
    }
    node.set(key, base::Value(base::Array::create({*existing, std::move(value)})));
}

bool hasChildNodes(const base::Dictionary& node) {
    for (const auto& [key, value] : node) {
        if (key != kBodyNameKey && key != kTextKey)
            return true;
    }
    return false;
}

// Frees the parser on every way out of the constructor; XML_ParserFree accepts null, so a failed
// creation needs no special case.
struct ParserHandle {
    XML_Parser parser;
    ~ParserHandle() { XML_ParserFree(parser); }
};

PAQIXmlDictionaryParser& reader(void* userData) {
    return *static_cast<PAQIXmlDictionaryParser*>(userData);
}

// Expat hands the callbacks the user data, not the parser, yet XML_StopParser needs the parser.
// One slot per thread lets documents be read on several threads at once.
XML_Parser& currentParser() {
    thread_local XML_Parser parser = nullptr;
    return parser;
}

void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char**) {
    reader(userData).startElement(name);
}

void XMLCALL onEnd(void* userData, const XML_Char*) {
    reader(userData).endElement();
}

void XMLCALL onCharacters(void* userData, const XML_Char* text, int length) {
    // Expat's character data has no terminating zero, so the length must go with it; one run may
    // also arrive in several calls.
    reader(userData).characters(std::string_view(text, static_cast<size_t>(length)));
}

void XMLCALL onCDataStart(void* userData) {
    reader(userData).setInCData(true);
}

void XMLCALL onCDataEnd(void* userData) {
    reader(userData).setInCData(false);
}

// Page content never declares a document type; one that does may define
// entities that expand without bound, so reading stops there.
void XMLCALL onDoctype(void*, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    XML_StopParser(currentParser(), XML_FALSE);
}

void XMLCALL onEntityDeclaration(void*, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                                 const XML_Char*, const XML_Char*) {
    XML_StopParser(currentParser(), XML_FALSE);
}

} // namespace

PAQIXmlDictionaryParser::PAQIXmlDictionaryParser(std::string_view data) {
    // The size limit also keeps the length well within the int that XML_Parse takes. Refused input
    // leaves root() null.
    if (data.empty() || data.size() > kMaxDocumentBytes)
        return;
    ParserHandle handle{XML_ParserCreate("UTF-8")};
    if (!handle.parser)
        return;
    XML_Parser parser = handle.parser;
    currentParser() = parser;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onCharacters);
    XML_SetCdataSectionHandler(parser, onCDataStart, onCDataEnd);
    XML_SetStartDoctypeDeclHandler(parser, onDoctype);
    XML_SetEntityDeclHandler(parser, onEntityDeclaration);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // The whole document goes in as the final piece. The status is not looked at: after an error
    // root_ holds what was built so far.
    XML_Parse(parser, data.data(), static_cast<int>(data.size()), XML_TRUE);
    currentParser() = nullptr;
}

// Called at both start and end tags, so text around a child forms separate runs: "<a>x<b/>y</a>"
// gives a the "text" array ["x", "y"]. Runs of nothing but white space are dropped.
void PAQIXmlDictionaryParser::endTextRun() {
    std::string run = base::trim(text_);
    text_.clear();
    if (run.empty() || stack_.empty())
        return;
    addValue(*stack_.back(), kTextKey, base::Value(std::move(run)));
}

void PAQIXmlDictionaryParser::startElement(std::string name) {
    if (stopped_)
        return;
    // With 64 elements open, the next one ends the reading. Expat may still deliver a few events
    // after a stop, so stopped_ makes the handlers ignore them.
    if (stack_.size() >= kMaxDepth) {
        stopped_ = true;
        XML_StopParser(currentParser(), XML_FALSE);
        return;
    }
    // Has to come before the push, while the parent is still on top: the text gathered so far
    // belongs to it.
    endTextRun();
    auto node = base::Dictionary::create({{kBodyNameKey, name}});
    if (stack_.empty())
        root_ = node;
    else
        addValue(*stack_.back(), name, base::Value(node));
    stack_.push_back(std::move(node));
}

void PAQIXmlDictionaryParser::endElement() {
    if (stopped_ || stack_.empty())
        return;
    // Has to come before the pop, since the run is stored in the node on top of the stack.
    endTextRun();
    auto node = std::move(stack_.back());
    stack_.pop_back();
    // The root stays a node even without children: "<a>x</a>" gives {"bodyName": "a", "text":
    // "x"}.
    if (hasChildNodes(*node) || stack_.empty())
        return;
    // A leaf stands in its parent as its text.
    const std::string name = node->get(kBodyNameKey).stringOr();
    base::Value* stored = stack_.back()->find(name);
    if (!stored)
        return;
    base::Value text(PAQIXmlDictionary::innerText(*node));
    // The element being closed is the one added last under its name, so in an array it is the last
    // item. For "<r><i>1</i><i>2</i></r>" the first i becomes "1", the second start tag makes
    // ["1", node], and its end tag leaves ["1", "2"].
    if (auto* list = stored->arrayView())
        list->items().back() = std::move(text);
    else
        *stored = std::move(text);
}

void PAQIXmlDictionaryParser::characters(std::string_view text) {
    // Text is only gathered here; trimming waits until the run is complete, so that blanks between
    // two pieces survive.
    if (!inCData_ && !stopped_)
        text_ += text;
}

namespace PAQIXmlDictionary {

std::shared_ptr<base::Dictionary> dictionaryWithXMLString(std::string_view text) {
    return PAQIXmlDictionaryParser(text).root();
}

std::shared_ptr<base::Dictionary> dictionaryWithXMLData(const base::Data& data) {
    return dictionaryWithXMLString(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::shared_ptr<base::Dictionary> childNodes(const base::Dictionary& node) {
    auto children = base::Dictionary::create();
    for (const auto& [key, value] : node) {
        if (key != kBodyNameKey && key != kTextKey)
            children->set(key, value);
    }
    return children->empty() ? nullptr : children;
}

std::optional<std::string> nodeName(const base::Dictionary& node) {
    if (const auto* name = node.find(kBodyNameKey); name && name->string())
        return *name->string();
    return std::nullopt;
}

std::string innerText(const base::Dictionary& node) {
    const auto* text = node.find(kTextKey);
    if (!text)
        return {};
    if (const auto* single = text->string())
        return *single;
    std::string joined;
    if (const auto* runs = text->arrayView()) {
        for (const auto& run : *runs) {
            if (!joined.empty())
                joined += '\n';
            joined += run.stringOr();
        }
    }
    return joined;
}

} // namespace PAQIXmlDictionary
