/*
 * Splits typed chat text in two passes: links are cut out first, then the stretches between them
 * are scanned for emoticon tags. Both passes append to the caller's array in text order, and a tag
 * cannot span a link.
 */
#include "app/richtext/ZQCRichTextUtility.h"
#include "app/richtext/ZQCZQCEmojiChange.h"
#include "app/richtext/ZQCLinkMatcher.h"

#include <optional>

namespace {

base::Value plainTextElement(std::string_view text) {
    return base::Dictionary::create({{"text", std::string(text)}, {"type", "0"}}, false);
}

} // namespace

const std::shared_ptr<ZQCRichTextUtility>& ZQCRichTextUtility::sharedInstance() {
    static const auto* shared = new std::shared_ptr<ZQCRichTextUtility>(std::make_shared<ZQCRichTextUtility>());
    return *shared;
}

void ZQCRichTextUtility::parserSendText(std::string_view text, base::Array& elements) const {
    if (text.empty())
        return;
    // End of the last link handled. The matches must come in ascending order without overlap, or
    // the substr lengths below would wrap.
    size_t cursor = 0;
    for (const ZQCLinkMatcher::Match& match : ZQCLinkMatcher::findAll(text)) {
        if (match.begin > cursor)
            appendEmoticonScan(text.substr(cursor, match.begin - cursor), elements);
        const std::string link(text.substr(match.begin, match.end - match.begin));
        elements.add(base::Dictionary::create({{"link", link}, {"text", link}, {"type", "1"}}, false));
        cursor = match.end;
    }
    if (cursor < text.size())
        appendEmoticonScan(text.substr(cursor), elements);
}

void ZQCRichTextUtility::appendEmoticonScan(std::string_view piece, base::Array& elements) const {
    constexpr size_t kNoTag = std::string_view::npos;
    // First byte not yet emitted; a tag with an unknown name stays in this stretch and ends up as
    // plain text.
    size_t pending = 0;
    // Where the open "#(" starts; kNoTag while none is open.
    size_t tagStart = kNoTag;
    for (size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        // A new opener replaces an open one: in "#(a#(b)" only "b" is looked up and "#(a" stays
        // text.
        if (c == '#' && i + 1 < piece.size() && piece[i + 1] == '(') {
            tagStart = i;
            ++i;
        } else if (c == '#' || c == '(') {
            tagStart = kNoTag;
        } else if (c == ')') {
            // The name needs at least one byte: "#(x)" closes at 3, past 0 + 2, while "#()" closes
            // at 2 and stays text.
            if (tagStart != kNoTag && i > tagStart + 2) {
                const std::string_view name = piece.substr(tagStart + 2, i - tagStart - 2);
                if (auto resource = ZQCZQCEmojiChange::sharedInstance()->emojiResourceNameForFace(name)) {
                    elements.add(plainTextElement(piece.substr(pending, tagStart - pending)));
                    elements.add(base::Dictionary::create(
                        {{"text", *resource}, {"type", "2"}, {"c", std::string(name)}}, false));
                    pending = i + 1;
                }
            }
            tagStart = kNoTag;
        }
    }
    if (pending < piece.size())
        elements.add(plainTextElement(piece.substr(pending)));
}
