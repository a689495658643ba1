#pragma once

#include "app/richtext/ZQRichTextDataParser.h"

// The facade of the user's list of own replies: 14-point text in content
// colour "F", grey numbers and coloured text. Made afresh for each list laid
// out.
class ZQCMyReplyRichTextDataParser final : public ZQRichTextDataParser {
public:
    static std::shared_ptr<ZQCMyReplyRichTextDataParser> create();
    // The set merged over the base set.
    static ZQCRichTextStyles myReplyStyles();

private:
    ZQCMyReplyRichTextDataParser();
};
