#pragma once

#include "app/richtext/ZQCBaseRichTextParser.h"

#include "platform/ui/text/TextLayout.h"

#include <memory>
#include <optional>

class ZQCBelow7RichTextView;

// The layout engine: builds a value object from an element array through the
// producers, measures it on the platform's text engine (writing every inline
// object's position into its record and caching the height), and makes the
// view that draws it. One engine serves one call at a time.
class ZQCBelow7RichTextParser : public ZQCBaseRichTextParser {
public:
    // A facade that serialises its calls passes false and forwards the skin
    // switch under its own lock.
    explicit ZQCBelow7RichTextParser(bool observesSkinSwitch = true);

    std::shared_ptr<ZQRichTextVO> richTextVOWithArray(const ZQCRichTextElements& elements, double maxWidth,
                                                      double multimediaMaxHeight, double voiceHeight,
                                                      bool isShouldDisPic);
    static int64_t getRichType(const std::shared_ptr<base::Dictionary>& element);
    static bool xiaoYingType(const base::Value& object);

    // Thread and list measure; the height is cached whatever the font.
    double richTextHightWithVO(ZQRichTextVO& vo, const std::optional<ui::Font>& wordFont);
    // Chat measure; cached per whole-number font size.
    double richTextHightForIMWithVO(ZQRichTextVO& vo, const ui::Font& wordFont);
    static void calculateBigYPositionWithRichTextVO(ZQRichTextVO& vo, base::Utf16Range lineRange,
                                                    double lineOriginY);

    std::shared_ptr<ZQCBelow7RichTextView> productRichTextView();

    // The text of a value object laid out as the measures and the views lay
    // it out: the value object's width, no height limit.
    static ui::TextLayout layoutOf(const ZQRichTextVO& vo);

private:
    ZQCAttrCursor cursor_;
};

// The chat engine: the base set with a day-coloured "_default".
class ZQCIMBelow7RichTextParser final : public ZQCBelow7RichTextParser {
public:
    explicit ZQCIMBelow7RichTextParser(bool observesSkinSwitch = true);
    void initRichTextStyles() override;
};
