#pragma once

#include "app/richtext/ZQRichTextDataParser.h"

// The facade of the quoted first content in the list of own replies:
// 16-point text in content colour "B", dark grey numbers and coloured text.
// Made afresh for each list laid out.
class ZQCMyReplyFirstContentRichTextDataParser final : public ZQRichTextDataParser {
public:
    static std::shared_ptr<ZQCMyReplyFirstContentRichTextDataParser> create();
    // The set merged over the base set.
    static ZQCRichTextStyles firstContentStyles();

private:
    ZQCMyReplyFirstContentRichTextDataParser();
};
