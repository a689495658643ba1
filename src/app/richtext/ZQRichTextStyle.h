#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/view/Geometry.h"

#include <memory>
#include <optional>
#include <string>

// A named set of text properties of a parser's style table. Producers write
// the element's own values into the per-element fields and build its
// characters from them, so one style serves every element of its kind in turn.
class ZQRichTextStyle {
public:
    static std::shared_ptr<ZQRichTextStyle> styleWithName(std::string name);
    // The defaults, then the source's shared settings; per-element fields,
    // the bullet font and colour and the image size keep their defaults.
    std::shared_ptr<ZQRichTextStyle> copy() const;

    std::string styleName = "_default";
    std::string appendedCharacter;
    ui::Font wordFont = ui::Font::systemFont(16);
    ui::Color wordColor = ui::Color::black();
    bool isHaveUnderLine = false;
    int32_t textAlignement = 0;
    ui::EdgeInsets paragraphInsets;
    double leading = 8;
    double maxLineHeight = 0;
    double minLineHeight = 0;
    std::string bulletCharacter = "•";
    ui::Font bulletFont = ui::Font::systemFont(16);
    ui::Color bulletColor = ui::Color::black();
    bool isApplyParagraphStyling = true;

    // Per element.
    ui::Size imageSize;
    std::optional<std::string> linkUrl;
    std::optional<std::string> userID;
    std::optional<std::string> faceName;
    std::optional<std::string> cdnLinkUrl;
    std::optional<std::string> bigPicUrl;
    std::optional<std::string> originPicSize;
    std::optional<std::string> phoneType;
    std::optional<std::string> voiceDuration;
    std::optional<std::string> voiceMD5;
    std::optional<std::string> textBeforeVoice;
    std::optional<std::string> bigImageUrl;
    std::optional<std::string> bigImageSize;
    std::optional<std::string> type;
    std::optional<ui::Color> customColor;
    std::optional<ui::Font> customFont;
    std::optional<std::string> customLeading;
    std::optional<std::string> customAlign;
    std::optional<std::string> isNativeApp;
    std::optional<std::string> nativeJump;
    std::optional<std::string> nativeDownload;
};
