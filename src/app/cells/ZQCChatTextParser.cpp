/*
 * Registers a parser that turns typed message text into rich-text elements, filling a new array
 * for each text.
 */
#include "app/cells/ZQCChatTextParser.h"

#include "app/items/ZQCGroupMsgIDL.h"
#include "app/richtext/ZQCRichTextUtility.h"

void ZQCChatTextParser::install() {
    ZQCGroupMsgIDL::setTextParser([](std::string_view text) {
        auto elements = base::Array::create();
        ZQCRichTextUtility::sharedInstance()->parserSendText(text, *elements);
        return elements;
    });
}
