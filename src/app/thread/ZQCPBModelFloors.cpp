// Floor preparation: every floor of an answer is laid out once, on arrival,
// at the width its cell will use, so cells only read finished layouts.

#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBTexts.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/NoticeConfig.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPBSignatureItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQCBelow7RichTextParser.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"
#include "app/utils/ZQCScreenSize.h"

#include "mxp/core/MXPExtensionDateFormatter.h"
#include "mxp/core/MXPExtensionRelativeTime.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/MXPExtensionColor.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/view/Screen.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPbFloorNoLimit = std::numeric_limits<double>::max();
constexpr double kPbFloorVoiceHeight = 34;
constexpr double kPbFloorReplyVoiceHeight = 28;
constexpr double kPbFloorReplyPadding = 12;
constexpr double kPbFloorSignatureFontSize = 12;
constexpr double kPbFloorTitleFontSize = 16;
constexpr double kPbFloorReplyFontSize = 14;
// Room the reply view leaves for the thread-starter badge after the name.
constexpr const char* kPbFloorStarterBadgeRoom = "        ";

// Tail and signature texts are dimmed in the night skin.
double pbFloorTailTextAlpha() {
    return ZQCResManager::sharedInstance()->bundleName() == ZQCResManager::kNightBundleName ? 0.6 : 1.0;
}

// Without a notice configuration the setting reads as 0, which means pictures are shown and the
// floor text is 15 points.
int32_t pbFloorNoticeSetting(int32_t NoticeConfig::*field) {
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    return notice ? (*notice).*field : 0;
}

std::string pbFloorRelativeTime(const std::optional<std::string>& seconds) {
    return MXPExtension::convertDateIntervalToStringWith(seconds ? base::Value(*seconds) : base::Value());
}

// The signature's font and colour: its own font and colour when it names
// both, else the small system font in the theme's colour.
struct PbFloorSignatureStyle {
    ui::Font font;
    ui::Color color;
    // True when the signature names both a font and a colour, even if either falls back to a
    // default. layOutSignature uses it to choose how the height is measured.
    bool own = false;
};

PbFloorSignatureStyle pbFloorSignatureStyle(const ZQCPBSignatureItem& signature) {
    // Both must be filled; a font without a colour, or the reverse, is ignored and the default
    // style is used.
    if (ZQCPBTexts::filled(signature.fontKeyName) && ZQCPBTexts::filled(signature.fontColor)) {
        auto font = ui::Font::named(*signature.fontKeyName, kPbFloorSignatureFontSize);
        auto color = MXPExtension::colourWithHexString(*signature.fontColor, pbFloorTailTextAlpha());
        // The font and the colour fall back separately, so an unknown font name still keeps a
        // valid colour.
        return {font.value_or(ui::Font::systemFont(kPbFloorSignatureFontSize)),
                color.value_or(ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other)), true};
    }
    return {ui::Font::systemFont(kPbFloorSignatureFontSize),
            ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other), false};
}

// An override that is not set leaves the element's own font or colour as it came.
ZQCRichTextElements pbFloorStyledElements(const base::Array& array, const ZQCRichTextOverrides& overrides) {
    auto elements = ZQCRichTextElementsFromArray(array);
    for (auto& element : elements) {
        if (overrides.font)
            element.overrides.font = overrides.font;
        if (overrides.color)
            element.overrides.color = overrides.color;
    }
    return elements;
}

} // namespace

// Gathers what is the same for every floor of one answer, so the settings and the account are read
// once per answer and not once per floor.
ZQCPBModel::FloorContext ZQCPBModel::floorContextFor(const ZQCPBListItem& answer) const {
    FloorContext context;
    // Statuses 1 and 2 both count as favourite; a missing status reads as 0 and does not.
    const int32_t status = answer.favoriateStatus ? base::integerValue(*answer.favoriateStatus) : 0;
    context.favourite = status == 1 || status == 2;
    context.userID = ZQCAccountSettings::sharedSettings()->getUserUID();
    context.isOwner = ZQCPBTexts::same(answer.floorOwnerId, context.userID);
    context.width = static_cast<double>(ZQCScreenWidth());
    // Only the value 1 turns pictures off.
    context.showPictures = pbFloorNoticeSetting(&NoticeConfig::noticePicStatus) != 1;
    return context;
}

// Takes Unix seconds as text. The year comes out with four digits, whatever the method name
// suggests.
std::string ZQCPBModel::convertTimeToYYMMDDHHMMFromat(const std::string& seconds) {
    return MXPExtension::stringWithDateFormat(
        base::Date::fromUnixSeconds(static_cast<double>(base::longLongValue(seconds))), "yyyy-MM-dd HH:mm");
}

// Measures a layout in the size the reader chose: setting 0 gives 15, 1 gives 16, 2 gives 18, and
// other values 14. Replies, marked by isFloor, stay at 14 whatever the setting. The layout is
// passed as changeable, and some callers drop the returned height.
double ZQCPBModel::getHeightWithRichTextVO(ZQRichTextVO& vo, bool isFloor) const {
    double size = kPbFloorReplyFontSize;
    if (!isFloor) {
        switch (pbFloorNoticeSetting(&NoticeConfig::noticePBFontType)) {
        case 0:
            size = 15;
            break;
        case 1:
            size = 16;
            break;
        case 2:
            size = 18;
            break;
        default:
            size = 14;
            break;
        }
    }
    return ZQRichTextDataParser::sharedZQRichTextDataParser()->richTextHightWithVO(vo, ui::Font::systemFont(size));
}

// Fills in everything a cell reads from a floor, and for floor "1" also writes showPostTime into
// the answer. Run it once per floor: it replaces raw reply times with display text and drops
// contentArray on the other floors, so a second run would lay out empty content.
void ZQCPBModel::prepareFloor(ZQCPBCellItem& floor, ZQCPBListItem& answer, const FloorContext& context) {
    auto& parser = *ZQRichTextDataParser::sharedZQRichTextDataParser();
    floor.currentUsrIsFloorOwner = context.isOwner;
    floor.isCurrentUserAuthor = ZQCPBTexts::same(floor.uIdAuthor, context.userID);
    floor.forumOwnerType = answer.forumOwnerType;

    auto topView = std::make_shared<ZQCPBTopViewItem>();
    // Without author info the portrait, name, level and medals stay at their defaults, while time,
    // floor number and ownership are still set below.
    if (const auto& author = floor.authorInfo) {
        topView->profile = author->uPortrait;
        topView->zshowIcon = author->zshowIcon;
        topView->nameShow = author->uNameShow;
        topView->iUserLevel = author->uLevel;
        topView->isManager = author->isManager;
        topView->managerType = author->managerType;
        topView->iUserGender = author->gender;
        topView->userMedals = author->userIconInfoArray;
    }
    // The relative time is worked out here and stored as text, so it does not move on while the
    // floor stays on screen.
    topView->time = pbFloorRelativeTime(floor.iTime);
    topView->forumOwnerType = answer.forumOwnerType;
    topView->currentUsrIsFloorOwner = floor.currentUsrIsFloorOwner;
    topView->isCurrentUserAuthor = floor.isCurrentUserAuthor;
    // The thread must be a favourite and this floor must be the one it was saved at.
    if (context.favourite && ZQCPBTexts::same(floor.iPostID, answer.favoriatePid)) {
        topView->isFavoriate = true;
        floor.isFavoriate = true;
    }
    topView->iFloorNum = floor.iFloorNum;
    topView->isFloorOwner = ZQCPBTexts::same(answer.floorOwnerId, floor.uIdAuthor);
    floor.topViewItem = topView;

    const bool isFirst = floor.iFloorNum && *floor.iFloorNum == "1";
    // The opening post gets wider text than the rest: a 375 point screen leaves 345 for it and 305
    // for the others.
    const double width = context.width - (isFirst ? 30 : 70);
    // The opening post also carries data of the thread as a whole, taken from the model and the
    // answer.
    if (isFirst) {
        answer.showPostTime = floor.iTime ? std::optional(convertTimeToYYMMDDHHMMFromat(*floor.iTime)) : std::nullopt;
        floor.isFinePost = isFinePost_;
        floor.topPostFlag = topPostFlag_;
        floor.isLivePost = isLivePost_;
        floor.isActivity = answer.isActivity && answer.isActivity->boolValue();
        floor.activityItem =
            answer.actInfo && !answer.actInfo->empty() ? (*answer.actInfo)[0].objectAs<ZQCActivityItem>() : nullptr;
        floor.postTitle = answer.postTitle;
        floor.isNTitle = answer.tIsNTitle;
    }
    // Before system version 6.0 the bubble fields are emptied, and this has to happen before the
    // floor is asked whether it has a bubble.
    if (!MXPExtension::isVersionEqualAndGreaterThan(ui::Screen::main().profile().systemVersion,
                                                    std::string_view("6.0"))) {
        floor.bimg_url.reset();
        floor.bimg_format.reset();
    }
    double contentWidth = width;
    // A bubble's side insets come off the text width, rounded down: 305 with insets of 12.5 and 10
    // gives 282. The signature further down still uses the full width.
    if (floor.isHavingBubbleImg()) {
        const auto insets = floor.getBubbleImg();
        contentWidth = std::floor(width - (insets.left + insets.right));
    }

    const auto content = floor.contentArray ? floor.contentArray : base::Array::create();
    // If several elements match, the last one is kept.
    for (const auto& element : *content)
        if (ZQCBelow7RichTextParser::xiaoYingType(element))
            floor.xiaoYingInfo = element.dictionary();
    // For the opening post this flag was copied from the answer a few steps above, so the copy has
    // to come first.
    const bool isNTitle = floor.isNTitle && floor.isNTitle->boolValue();
    ZQCRichTextOverrides titleStyle;
    // Only the opening post is styled as a title. A title gives it the colour, and isNTitle gives
    // it the larger font as well.
    if (isFirst && (answer.postTitle || isNTitle)) {
        titleStyle.color = ZQCResColor::contColorForKey("B");
        if (isNTitle)
            titleStyle.font = ui::Font::systemFont(kPbFloorTitleFontSize);
    }
    floor.iRichTextVO = parser.richTextVOWithArray(pbFloorStyledElements(*content, titleStyle), contentWidth,
                                                   kPbFloorNoLimit, kPbFloorVoiceHeight, context.showPictures);
    if (floor.iRichTextVO)
        floor.iRichTextVO->xiaoYingInfo = floor.xiaoYingInfo;

    layOutSignature(floor, width, context.showPictures);
    // The returned height is dropped here; the call is made on the layout itself.
    if (floor.iRichTextVO)
        getHeightWithRichTextVO(*floor.iRichTextVO, false);
    // The raw elements are no longer needed once the layout exists. The opening post alone keeps
    // them.
    if (!isFirst)
        floor.contentArray = nullptr;
    floor.isFloorOwner = ZQCPBTexts::same(answer.floorOwnerId, floor.uIdAuthor);
    floor.isDisPlayFloor = isDisPlayFloor_;

    // Posts appended to the opening post share its text width but show pictures even when the
    // setting turns them off.
    if (isFirst && floor.addPostList) {
        for (const auto& entry : *floor.addPostList) {
            auto appended = entry.objectAs<ZQCFloorItem>();
            if (!appended)
                continue;
            // Overwrites the raw seconds with display text, so the original value is gone
            // afterwards.
            appended->iReplayTime = pbFloorRelativeTime(appended->iReplayTime);
            const auto elements = appended->contentArray ? appended->contentArray : base::Array::create();
            appended->iRichTextVO =
                parser.richTextVOWithArray(*elements, contentWidth, kPbFloorNoLimit, kPbFloorVoiceHeight, true);
            appended->cellHeight = appended->iRichTextVO ? getHeightWithRichTextVO(*appended->iRichTextVO, false) : 0;
            appended->contentArray = nullptr;
        }
    }
    if (floor.replyFloorArray) {
        for (const auto& entry : *floor.replyFloorArray)
            if (auto reply = entry.objectAs<ZQCFloorItem>())
                prepareReply(*reply, answer, context);
    }
}

// Builds one run of text from the name, the badge room, a colon and the content. A starter called
// Ann gives "Ann ", the blank room, ": " and then her words. Here too the raw time is overwritten,
// so a reply must be prepared only once.
void ZQCPBModel::prepareReply(ZQCFloorItem& reply, const ZQCPBListItem& answer, const FloorContext& context) {
    reply.iReplayTime = pbFloorRelativeTime(reply.iReplayTime);
    reply.isCurrentUserAuthor = ZQCPBTexts::same(reply.uIdAuthor, context.userID);
    reply.isFloorOwner = ZQCPBTexts::same(reply.uIdAuthor, answer.floorOwnerId);
    auto elements = base::Array::create();
    const auto name = reply.authorInfo ? reply.authorInfo->uNameShow : std::nullopt;
    // A reply without a shown name or an author id names nobody.
    if (ZQCPBTexts::filled(name) && ZQCPBTexts::filled(reply.uIdAuthor))
        elements->add(base::Dictionary::create({{"type", "4"}, {"text", *name + " "}, {"uid", *reply.uIdAuthor}}));
    if (reply.isFloorOwner)
        elements->add(base::Dictionary::create({{"type", "0"}, {"text", kPbFloorStarterBadgeRoom}}));
    // Added in every case, so a reply that names nobody starts with the colon.
    elements->add(base::Dictionary::create({{"type", "0"}, {"text", ": "}}));
    if (reply.contentArray)
        for (const auto& element : *reply.contentArray)
            elements->add(element);
    // Replies use the narrower floor width even under the opening post, and never show pictures.
    reply.iRichTextVO = ZQRichTextDataParser::sharedZQRichTextDataParser()->richTextVOWithArray(
        *elements, context.width - 70, 0, kPbFloorReplyVoiceHeight, false);
    // The padding is added even when no layout came back: a 40 point text makes a 52 point cell, a
    // missing one 12.
    reply.cellHeight =
        (reply.iRichTextVO ? getHeightWithRichTextVO(*reply.iRichTextVO, true) : 0) + kPbFloorReplyPadding;
}

void ZQCPBModel::layOutSignature(ZQCPBCellItem& floor, double width, bool showPictures) {
    const auto& signature = floor.signatureItem;
    // A floor without signature content loses any earlier layout, so no stale signature stays on
    // show.
    if (!signature || !signature->contentArray || signature->contentArray->empty()) {
        floor.iSignatureRichTextVO = nullptr;
        return;
    }
    const auto style = pbFloorSignatureStyle(*signature);
    ZQCRichTextOverrides overrides;
    overrides.font = style.font;
    overrides.color = style.color;
    auto& parser = *ZQRichTextDataParser::sharedZQRichTextDataParser();
    floor.iSignatureRichTextVO = parser.richTextVOWithArray(pbFloorStyledElements(*signature->contentArray, overrides),
                                                            width, kPbFloorNoLimit, kPbFloorVoiceHeight, showPictures);
    if (!floor.iSignatureRichTextVO)
        return;
    // A signature with its own style is measured in that same font; the others go through the
    // reader's font setting.
    if (style.own)
        parser.richTextHightWithVO(*floor.iSignatureRichTextVO, style.font);
    else
        getHeightWithRichTextVO(*floor.iSignatureRichTextVO, false);
}

// Works from signatureItem, which preparation leaves in place, so unlike prepareFloor it can be
// repeated on the same floor.
void ZQCPBModel::caculateSignaturVO(ZQCPBCellItem& floor) {
    const bool isFirst = floor.iFloorNum && *floor.iFloorNum == "1";
    layOutSignature(floor, isFirst ? 290 : 250, pbFloorNoticeSetting(&NoticeConfig::noticePicStatus) != 1);
}

// Lays out the signatures alone again and leaves the floor texts as they are. The opening post
// needs its own call because takeFirstFloor has moved it out of items.
void ZQCPBModel::reloadSignatureVO() {
    if (!pbListItem_)
        return;
    if (pbListItem_->firstLoorItem)
        caculateSignaturVO(*pbListItem_->firstLoorItem);
    if (!pbListItem_->items)
        return;
    for (const auto& entry : *pbListItem_->items)
        if (auto floor = entry.objectAs<ZQCPBCellItem>())
            caculateSignaturVO(*floor);
}

// Keeps pbBigImageUrls_ in reading order. With isPre the pictures are walked backwards and each is
// put at the head, so adding a, b before c inserts b, then a, and ends as a, b, c.
void ZQCPBModel::addPBImageUrlWithImageArray(const std::vector<std::shared_ptr<base::Dictionary>>& images, bool isPre,
                                             bool isAppend) {
    // Numbers are turned into text, and anything else that is not a string reads as empty.
    auto text = [](const base::Dictionary& element, const char* key) {
        const base::Value& value = element.lookup(key);
        return value.string() ? *value.string() : value.isNumber() ? std::to_string(value.int64Value()) : std::string();
    };
    // Only addresses that are there count: two pictures without a CDN
    // address are not the same picture.
    auto holds = [this](const char* key, const std::string& address) {
        if (address.empty())
            return false;
        for (const auto& entry : *pbBigImageUrls_) {
            const auto record = entry.dictionaryView();
            if (record && record->lookup(key).string() && *record->lookup(key).string() == address)
                return true;
        }
        return false;
    };
    const size_t count = images.size();
    for (size_t step = 0; step < count; ++step) {
        const auto& element = images[isPre ? count - 1 - step : step];
        if (!element)
            continue;
        // The size must be two numbers around one comma, both at least 80. "640,480" passes, while
        // "640,60", "640" and "640,480,1" are skipped.
        const std::string size = text(*element, "originPicSize");
        const size_t comma = size.find(',');
        if (comma == std::string::npos || size.find(',', comma + 1) != std::string::npos ||
            base::integerValue(std::string_view(size).substr(0, comma)) < 80 ||
            base::integerValue(std::string_view(size).substr(comma + 1)) < 80)
            continue;
        const std::string url = text(*element, "url");
        const std::string cdnURL = text(*element, "cdn_big_pic");
        const std::string pbURL = text(*element, "cdn_pic_url");
        if (holds("url", url) || holds("cdn_url", cdnURL) || holds("cdn_pb_pic_url", pbURL))
            return;
        if (text(*element, "imgtype") == "1")
            continue;
        auto record = base::Dictionary::create({{"url", url},
                                                {"cdn_url", cdnURL},
                                                {"cdn_pb_pic_url", pbURL},
                                                {"isAppend", isAppend ? "1" : "0"},
                                                {"size", size}});
        if (isPre)
            pbBigImageUrls_->insert(0, base::Value(record));
        else
            pbBigImageUrls_->add(base::Value(record));
    }
}

// Only the opening post has appended posts to offer. It needs their layouts, so prepareFloor must
// have run on the floor first; an entry without a layout is passed over.
void ZQCPBModel::addPbAppendedImageWithItem(const ZQCPBCellItem& floor, bool isPre) {
    if (!floor.iFloorNum || *floor.iFloorNum != "1" || !floor.addPostList)
        return;
    for (const auto& entry : *floor.addPostList) {
        auto appended = entry.objectAs<ZQCFloorItem>();
        if (appended && appended->iRichTextVO)
            addPBImageUrlWithImageArray(appended->iRichTextVO->iImageArray, isPre, true);
    }
}
