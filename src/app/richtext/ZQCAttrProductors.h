#pragma once

#include "app/richtext/ZQCAttrProductor.h"

// One producer per element type (the factory's table). Each is small: the
// text-like ones share the step that writes a text in its style, the block
// ones the step that writes the line breaks of a block object.

// Type 0, plain text in "_default", with the element's own font, colour,
// leading and alignment for this element only.
class ZQCNormalAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const std::shared_ptr<base::Dictionary>& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo,
                                                                       const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override;
};

// Type 1, an underlined link in "_link".
class ZQCLinkAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const std::shared_ptr<base::Dictionary>& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo,
                                                                       const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override;
};

// Type 2, an emoticon of the table as one space in "_face"; any other name
// as its written text in "_default".
class ZQCEmojiAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const std::shared_ptr<base::Dictionary>& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo,
                                                                       const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override;
};

// Type 3, a picture on lines of its own in "_image", or "[图片]" while
// pictures are off.
class ZQCImageAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const std::shared_ptr<base::Dictionary>& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo,
                                                                       const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override;
};

// Type 4, an @-mention in "_at".
class ZQCAtAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const std::shared_ptr<base::Dictionary>& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo,
                                                                       const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override;
};

// Type 5, a video placeholder 148 points high in "_vedio".
class ZQCVedioAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const std::shared_ptr<base::Dictionary>& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo,
                                                                       const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override;
};

// Type 7, coloured text in "_color".
class ZQCColorAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const std::shared_ptr<base::Dictionary>& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo,
                                                                       const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override;
};

// Type 9, a telephone number in "_tel".
class ZQCTelAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const std::shared_ptr<base::Dictionary>& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo,
                                                                       const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override;
};

// Type 10, a voice clip on a line of the voice height in "_voice".
class ZQCAudioAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const std::shared_ptr<base::Dictionary>& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo,
                                                                       const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override;
};

// Type 11, a big emoticon on lines of its own in "_bigEmoji", or "[表情]"
// while pictures are off.
class ZQCBigEmojiAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const std::shared_ptr<base::Dictionary>& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo,
                                                                       const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override;
};

// Type 12, a video-kit clip at the layout width in "_xiaoying".
class ZQCXiaoYingAttrProductor final : public ZQCBaseAttrProductor {
public:
    std::optional<ui::AttributedString> productAttributedStringWithDic(const std::shared_ptr<base::Dictionary>& dic,
                                                                       const ZQCRichTextOverrides& overrides,
                                                                       ZQRichTextVO& vo,
                                                                       const ZQCRichTextStyles& styles,
                                                                       ZQCAttrCursor& cursor) const override;
};
