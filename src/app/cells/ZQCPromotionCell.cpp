#include "app/cells/ZQCPromotionCell.h"

#include "app/cells/ZQCGroupBubbleView.h"
#include "app/cells/ZQCMultipleImageView.h"
#include "app/cells/ZQCRankLevelView.h"
#include "app/database/NoticeConfig.h"
#include "app/items/ZQCAdvertRules.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/core/MXPExtensionCollections.h"
#include "mxp/core/MXPExtensionRelativeTime.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <vector>

void ZQCPromotionCell::bindData(const std::shared_ptr<ZQCPromotionItem>&) {
}

void ZQCPromotionCell::openUrl() {
    if (promotionCellBlock_)
        promotionCellBlock_();
}

bool ZQCPromotionCell::shouldShowAppIcon() {
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    return !notice || notice->titleShow != 1;
}

bool ZQCPromotionCell::shouldShowAppImg() {
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    return notice && notice->abstractOnStatus == 2 && notice->noticeShowPicType != 3;
}

std::shared_ptr<ZQCPromotionGoodsItem> ZQCPromotionCell::firstGoods(const ZQCPromotionItem* advert) {
    if (!advert)
        return nullptr;
    return MXPExtension::safeObjectAtIndex(advert->goodsInfo, 0).objectAs<ZQCPromotionGoodsItem>();
}

std::optional<int64_t> ZQCPromotionCell::goodsStyleOf(const ZQCPromotionItem* advert) {
    auto goods = firstGoods(advert);
    if (!goods || !goods->goodsStyle)
        return std::nullopt;
    return base::integerValue(*goods->goodsStyle);
}

bool ZQCPromotionCell::isAppDownload(const ZQCPromotionItem& advert) {
    return ZQCAdvertRules::opensStoreLink(advert);
}

bool ZQCPromotionCell::showsPromotionTag(const ZQCPromotionGoodsItem& goods) {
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
    auto view = text ? std::optional<std::string_view>(*text) : std::nullopt;
    return ZQCGroupBubbleView::calculateSizeForText(view, ui::Font::systemFont(fontSize), width, maxLines).height;
}

std::optional<int64_t> ZQCPromotionCell::takeAdvert(const std::shared_ptr<ZQCPromotionItem>& advert,
                                                    bool (*laysOut)(int64_t)) {
    promotionItem_ = advert;
    goodsItem_ = firstGoods(advert.get());
    auto style = goodsStyleOf(advert.get());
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
    for (auto picture : std::vector<std::shared_ptr<ui::View>>(multipleImageView_->subviews()))
        picture->removeFromSuperview();
    multipleImageView_->bindImageArray(pictures, imageType);
}

void ZQCPromotionCell::hideAdvertViews() {
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             promotionImageView_, promotionLabel_, appIconImageView_, appNameLabel_, appDescLabel_, appImgView_,
             appTimeLabel_, downloadButton_, appTypeLabel_, multipleImageView_, rankLevelView_}) {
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
