#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <string_view>

// Turns text typed into a chat into post content elements: links (found by
// ZQCLinkMatcher), emoticon tags "#(name)" of the face-code table, and the
// plain text around them, in text order.
class ZQCRichTextUtility {
public:
    static const std::shared_ptr<ZQCRichTextUtility>& sharedInstance();

    // Appends the text's elements to `elements` (not emptied first).
    void parserSendText(std::string_view text, base::Array& elements) const;

private:
    void appendEmoticonScan(std::string_view piece, base::Array& elements) const;
};
