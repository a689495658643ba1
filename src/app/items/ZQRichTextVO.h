#pragma once

#include "platform/ui/text/AttributedString.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The two attributes that mark every element's characters: the style's name,
// and the JSON text of the element's data record (tappable and object types).
inline constexpr const char* kZQCoreTextDataName = "ZQCoreTextDataName";
inline constexpr const char* kZQCoreTextDataAttributes = "ZQCoreTextDataAttributes";

// One element data record (a picture, an emoticon, a voice clip ...). The
// measure writes "ypositon" / "xyposition" into the same objects the arrays
// and the producers hold, so positions are added without copying.
using ZQCRichTextRecord = std::shared_ptr<base::Dictionary>;
using ZQCRichTextRecords = std::vector<ZQCRichTextRecord>;

// One laid-out piece of post content: the attributed text the producers
// build, the records of its inline and block objects, a plain-text copy, and
// the measurements the layout engine caches on it.
class ZQRichTextVO {
public:
    ui::AttributedString attributedString;
    // −1 until measured.
    double richTextHight = -1;
    bool isDisPic = false;
    bool firstLineHaveFace = false;
    double richTextWidth = 0;
    ZQCRichTextRecords iImageArray;
    ZQCRichTextRecords iEmojiArray;
    ZQCRichTextRecords iVedioArray;
    std::string richTextCopyString;
    int64_t richTextFont = 0;
    std::optional<std::string> shareText;
    double richRealWidth = 0;
    double coreTextHight = 0;
    ZQCRichTextRecords iVoiceArray;
    ZQCRichTextRecords iBigEmojiArr;
    int64_t voiceHeight = 0;
    double lastLineWidth = 0;
    double lastLineYos = 0;
    std::optional<std::string> lastLineVoiceTime;
    ZQCRichTextRecords xiaoYingArray;
    std::shared_ptr<base::Dictionary> xiaoYingInfo;

    // Puts `text` in front of the laid-out text and moves every element's
    // "location" (in the records and in the characters' data) behind it, so
    // measuring, drawing and taps still find each element.
    void prependText(const ui::AttributedString& text);
};
