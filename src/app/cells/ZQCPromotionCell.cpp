/*
 * Reads an advert's first goods item and the notice settings, and fills, places or hides the views
 * that show them. takeAdvert() comes first: it stores the advert and its goods, then returns the
 * style to lay out or hides the views. The helpers for single parts follow, and they need their
 * views to exist already. showDescription() must run before applyPicture() and
 * applyThreePictures(), which start from the description's bottom edge. A press on the download
 * button runs promotionCellBlock_ through openUrl().
 */
#include "app/cells/ZQCPromotionCell.h"

#include "app/cells/ZQCChatTextMeasure.h"
#include "app/cells/ZQCMultipleImageView.h"
#include "app/cells/ZQCRankLevelView.h"
#include "app/database/NoticeConfig.h"
#include "app/items/ZQCAdvertRules.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/core/MXPExtensionCollections.h"
#include "mxp/core/MXPExtensionRelativeTime.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <vector>

namespace {

constexpr ui::EdgeInsets kAdvertDownloadCaps{10, 5, 10, 5};
constexpr ui::EdgeInsets kAdvertAppCardCaps{5, 5, 5, 5};

} // namespace

void ZQCPromotionCell::bindData(const std::shared_ptr<ZQCPromotionItem>&) {
}

void ZQCPromotionCell::openUrl() {
    if (promotionCellBlock_)
        promotionCellBlock_();
}

bool ZQCPromotionCell::shouldShowAppIcon() {
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    // Without a notice config the icon shows; only a titleShow of 1 turns it off.
    return !notice || notice->titleShow != 1;
}

bool ZQCPromotionCell::shouldShowAppImg() {
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    // The default is the opposite of the icon's: without a notice config no picture shows.
    return notice && picturesAllowed(notice->abstractOnStatus);
}

bool ZQCPromotionCell::picturesAllowed(int32_t abstractOnStat) {
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    // The status must be exactly 2. A noticeShowPicType of 3 overrules it, but a missing config
    // does not, so a caller passing 2 then gets true.
    return abstractOnStat == 2 && !(notice && notice->noticeShowPicType == 3);
}

const ZQCPromotionItem* ZQCPromotionCell::advertOf(const base::Object* object) {
    // The kind is checked before the cast, so a null object or one of another class gives null and
    // not a wrongly typed pointer.
    return object && object->isKindOf<ZQCPromotionItem>() ? static_cast<const ZQCPromotionItem*>(object) : nullptr;
}

std::shared_ptr<ZQCPromotionGoodsItem> ZQCPromotionCell::firstGoods(const ZQCPromotionItem* advert) {
    if (!advert)
        return nullptr;
    // Only index 0 is read; further goods in the list have no effect on the cell.
    const base::Value goods = MXPExtension::safeObjectAtIndex(advert->goodsInfo, 0);
    return goods.objectAs<ZQCPromotionGoodsItem>();
}

std::optional<int64_t> ZQCPromotionCell::goodsStyleOf(const ZQCPromotionItem* advert) {
    auto goods = firstGoods(advert);
    // A missing style stays distinct from a style of 0, so takeAdvert() can refuse the one and
    // still ask about the other.
    if (!goods || !goods->goodsStyle)
        return std::nullopt;
    return base::integerValue(*goods->goodsStyle);
}

bool ZQCPromotionCell::isAppDownload(const ZQCPromotionItem& advert) {
    return ZQCAdvertRules::opensStoreLink(advert);
}

bool ZQCPromotionCell::showsPromotionTag(const ZQCPromotionGoodsItem& goods) {
    // A missing labelVisible counts as not visible.
    return goods.labelVisible && base::boolValue(*goods.labelVisible);
}

std::string ZQCPromotionCell::promotionTagText(const ZQCPromotionGoodsItem& goods) {
    return ZQCAdvertRules::badgeText(goods.labelText.value_or(""));
}

std::string ZQCPromotionCell::buttonTitle(int64_t style, const ZQCPromotionGoodsItem& goods,
                                          const ZQCPromotionItem& advert) {
    return ZQCAdvertRules::buttonTitle(style, goods.buttonText.value_or(""), isAppDownload(advert));
}

std::string ZQCPromotionCell::timeLine(const ZQCPromotionItem& advert) {
    return MXPExtension::convertDateIntervalToStringWith(base::longLongValue(advert.appTime.value_or("")));
}

double ZQCPromotionCell::measuredHeight(const std::optional<std::string>& text, double fontSize, double width,
                                        int64_t maxLines) {
    // The view borrows the caller's string, which outlives the measuring. Missing text is passed
    // on as missing, not as an empty string.
    auto view = text ? std::optional<std::string_view>(*text) : std::nullopt;
    return ZQCChatTextMeasure::calculateSizeForText(view, ui::Font::systemFont(fontSize), width, maxLines).height;
}

std::optional<int64_t> ZQCPromotionCell::takeAdvert(const std::shared_ptr<ZQCPromotionItem>& advert,
                                                    bool (*laysOut)(int64_t)) {
    // Stored before the style is checked, so a refused advert also replaces the previous advert
    // and goods.
    promotionItem_ = advert;
    goodsItem_ = firstGoods(advert.get());
    auto style = goodsStyleOf(advert.get());
    // laysOut is the caller's test for the styles it can draw. When a style is returned,
    // goodsItem_ is set too, because the style was read from that same first item. On refusal the
    // views are hidden so that a reused cell shows nothing of its last advert.
    if (!style || !laysOut(*style)) {
        hideAdvertViews();
        return std::nullopt;
    }
    return style;
}

void ZQCPromotionCell::applyPromotionTag(const ZQCPromotionGoodsItem& goods) {
    bool shows = showsPromotionTag(goods);
    promotionImageView_->setHidden(!shows);
    promotionLabel_->setHidden(!shows);
    if (shows)
        promotionLabel_->setText(promotionTagText(goods));
}

void ZQCPromotionCell::rebindPictureStrip(const std::shared_ptr<base::Array>& pictures, int64_t imageType) {
    // Walks over a copy, because each removal changes the strip's own list of subviews. The old
    // pictures go before the new ones are bound, so the two sets do not mix.
    for (auto picture : std::vector<std::shared_ptr<ui::View>>(multipleImageView_->subviews()))
        picture->removeFromSuperview();
    multipleImageView_->bindImageArray(pictures, imageType);
}

void ZQCPromotionCell::hideAdvertViews() {
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             promotionImageView_, promotionLabel_, appIconImageView_, appNameLabel_, appDescLabel_, appImgView_,
             appTimeLabel_, downloadButton_, appTypeLabel_, multipleImageView_, rankLevelView_}) {
        // Views that were never made are skipped, so a cell with only some of the parts can be
        // hidden as well. Texts and frames stay as they were; the helpers that show a part unhide
        // it again.
        if (view)
            view->setHidden(true);
    }
}

std::shared_ptr<ui::Label> ZQCPromotionCell::makeAdvertLabel(const ui::Rect& frame, double fontSize,
                                                             const ui::Color& color) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(color);
    return label;
}

std::shared_ptr<const ui::Image> ZQCPromotionCell::stretchedSkinImage(const char* key, const ui::EdgeInsets& caps) {
    // The key must name an image in the skin, as the result is used straight away.
    return ZQCSkinImage::imageForKey(key)->resizableImage(caps);
}

void ZQCPromotionCell::makeDownloadButton(const ui::Rect& frame, const ui::Color& titleColor) {
    downloadButton_ = ui::Button::create(ui::ButtonType::Custom, frame);
    applyDownloadButton(frame, "立即下载", titleColor);
    // The press handler is added here, once for each button made. Keep it out of
    // applyDownloadButton(), which can run again on the same button for every advert.
    downloadButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { openUrl(); }, ui::ControlEvent::TouchUpInside);
}

void ZQCPromotionCell::applyDownloadButton(const ui::Rect& frame, const std::string& title,
                                           const ui::Color& titleColor) {
    downloadButton_->setFrame(frame);
    downloadButton_->setBackgroundImage(stretchedSkinImage("btn_ad_download_n", kAdvertDownloadCaps));
    downloadButton_->setBackgroundImage(stretchedSkinImage("btn_ad_download_s", kAdvertDownloadCaps),
                                        ui::ControlState::Highlighted);
    downloadButton_->setTitle(title);
    downloadButton_->setTitleColor(titleColor);
    downloadButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    downloadButton_->setHidden(false);
}

// Gives the same button a second look. It sets the same properties as applyDownloadButton(), so a
// reused cell can switch between the two without leftovers; a property added to one belongs in the
// other too.
void ZQCPromotionCell::applyAppCardButton(const ui::Rect& frame, const std::string& title) {
    downloadButton_->setFrame(frame);
    downloadButton_->setBackgroundImage(stretchedSkinImage("btn_comment_n", kAdvertAppCardCaps));
    downloadButton_->setBackgroundImage(stretchedSkinImage("btn_comment_s", kAdvertAppCardCaps),
                                        ui::ControlState::Highlighted);
    downloadButton_->setTitle(title);
    downloadButton_->setTitleColor(ZQCResColor::contColorForKey("F"));
    downloadButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    downloadButton_->setHidden(false);
}

void ZQCPromotionCell::showIcon(const ZQCPromotionGoodsItem& goods, const ui::Rect& frame) {
    appIconImageView_->setFrame(frame);
    appIconImageView_->setImageWithURL(goods.iconUrl);
    appIconImageView_->setHidden(false);
}

void ZQCPromotionCell::showName(const ZQCPromotionGoodsItem& goods, const ui::Rect& frame, double fontSize,
                                std::string_view colorKey) {
    appNameLabel_->setFrame(frame);
    // A missing name is written as empty text, otherwise a reused cell would keep the previous
    // advert's name.
    appNameLabel_->setText(goods.appName.value_or(""));
    appNameLabel_->setTextColor(ZQCResColor::contColorForKey(colorKey));
    appNameLabel_->setFont(ui::Font::systemFont(fontSize));
    appNameLabel_->setHidden(false);
}

void ZQCPromotionCell::showTimeLine(const ui::Rect& frame, const std::string& text) {
    appTimeLabel_->setFrame(frame);
    appTimeLabel_->setText(text);
    appTimeLabel_->setHidden(false);
}

void ZQCPromotionCell::showDescription(const ZQCPromotionGoodsItem& goods, ui::Rect frame, double fontSize,
                                       int64_t maxLines, std::string_view colorKey) {
    appDescLabel_->setText(goods.appDesc.value_or(""));
    appDescLabel_->setFont(ui::Font::systemFont(fontSize));
    appDescLabel_->setTextColor(ZQCResColor::contColorForKey(colorKey));
    // maxLines must not be negative, since the cast to size_t would turn -1 into a huge number.
    appDescLabel_->setNumberOfLines(static_cast<size_t>(maxLines));
    // The height passed in is ignored. The text is measured with the label's own font size, width
    // and line limit, so the frame's bottom edge is where the next part can start.
    frame.size.height = measuredHeight(goods.appDesc, fontSize, frame.width(), maxLines);
    appDescLabel_->setFrame(frame);
    appDescLabel_->setHidden(false);
}

void ZQCPromotionCell::applyPicture(const ZQCPromotionGoodsItem& goods, bool shows, const ui::Rect& frame) {
    if (shows && goods.imgUrl) {
        appImgView_->setFrame(frame);
        appImgView_->setImageWithURL(goods.imgUrl);
        appImgView_->setHidden(false);
    } else {
        // An unused picture shrinks to nothing at the description's bottom edge. With a
        // description ending at 70, the picture's maxY() is 70 as well, so whatever is placed
        // below it moves up without a special case.
        appImgView_->setFrame({0, appDescLabel_->frame().maxY(), 0, 0});
        appImgView_->setHidden(true);
    }
}

ui::Rect ZQCPromotionCell::applyThreePictures(const ZQCPromotionGoodsItem& goods, bool shows, int64_t imageType,
                                              double left, double gap, double height) {
    double textBottom = appDescLabel_->frame().maxY();
    auto strip = multipleImageView_->frame();
    // Exactly three pictures are needed; a list of two or four collapses the strip like a missing
    // one.
    if (shows && goods.threadPicList && goods.threadPicList->count() == 3) {
        rebindPictureStrip(goods.threadPicList, imageType);
        // With text ending at 70, a gap of 8 and a height of 60, the strip runs from 78 to 138.
        // The caller can place the next part below the returned frame.
        strip = {left, textBottom + gap, strip.width(), height};
        multipleImageView_->setHidden(false);
    } else {
        // Only y and height change, and the gap is left out. The width must survive, because the
        // next advert with three pictures takes it from this frame.
        strip.origin.y = textBottom;
        strip.size.height = 0;
        multipleImageView_->setHidden(true);
    }
    multipleImageView_->setFrame(strip);
    return strip;
}

void ZQCPromotionCell::applyTypeAndRank(const ZQCPromotionGoodsItem& goods, double top) {
    auto type = appTypeLabel_->frame();
    // Only the y changes; the label keeps the x and size it was given before.
    type.origin.y = top;
    appTypeLabel_->setFrame(type);
    appTypeLabel_->setText(goods.threadType.value_or(""));
    appTypeLabel_->setHidden(false);
    int32_t level = base::integerValue(goods.rankLevel.value_or(""));
    if (level > 0) {
        rankLevelView_->bindRankLevel(level);
        auto rank = rankLevelView_->frame();
        // Read from the type label's new frame: with top 100 and a label 14 high, the rank starts
        // at 118.
        rank.origin = {type.x(), type.maxY() + 4};
        rankLevelView_->setFrame(rank);
    }
    // Set outside the branch, so a level of 0 or less also hides the rank left by an earlier
    // advert.
    rankLevelView_->setHidden(level <= 0);
}
