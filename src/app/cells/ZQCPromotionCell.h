#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {
class Array;
class Object;
} // namespace base

class ZQCImageView;
class ZQCMultipleImageView;
class ZQCPromotionGoodsItem;
class ZQCPromotionItem;
class ZQCRankLevelView;

namespace ui {
class Button;
class Font;
class Image;
class ImageView;
class Label;
} // namespace ui

// The common base of the advert rows of the forum page and the thread page.
// It holds the bound advert and its first goods entry, the owner's action
// for the action button and the views every layout uses, and the rules both
// layouts share: which goods entry counts, the texts of the promotion tag
// and the action button, the time line and text measurement, and the icon
// and picture switches. The subclasses make and place the views per goods
// style. The row opens nothing itself: the owner's action and the row's
// selection do, through the page that shows it.
class ZQCPromotionCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCPromotionCell)
public:
    using PromotionCellBlock = std::function<void()>;

    // Nothing in the base; a subclass lays out the advert's goods style.
    virtual void bindData(const std::shared_ptr<ZQCPromotionItem>& advert);
    // The action button's action: runs the owner's action when set.
    void openUrl();

    // Icons show unless the notice settings hide portraits (titleShow 1);
    // pictures show with abstracts on (2) and advert pictures not off (3).
    static bool shouldShowAppIcon();
    static bool shouldShowAppImg();

    const std::shared_ptr<ZQCPromotionItem>& promotionItem() const { return promotionItem_; }
    const std::shared_ptr<ZQCPromotionGoodsItem>& goodsItem() const { return goodsItem_; }
    void setPromotionCellBlock(PromotionCellBlock block) { promotionCellBlock_ = std::move(block); }

    // Null until a subclass makes them.
    const std::shared_ptr<ui::ImageView>& promotionImageView() const { return promotionImageView_; }
    const std::shared_ptr<ui::Label>& promotionLabel() const { return promotionLabel_; }
    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ZQCImageView>& appIconImageView() const { return appIconImageView_; }
    const std::shared_ptr<ui::Label>& appNameLabel() const { return appNameLabel_; }
    const std::shared_ptr<ui::Label>& appDescLabel() const { return appDescLabel_; }
    const std::shared_ptr<ZQCImageView>& appImgView() const { return appImgView_; }
    const std::shared_ptr<ui::Label>& appTimeLabel() const { return appTimeLabel_; }
    const std::shared_ptr<ui::Button>& downloadButton() const { return downloadButton_; }
    const std::shared_ptr<ui::Label>& appTypeLabel() const { return appTypeLabel_; }
    const std::shared_ptr<ZQCMultipleImageView>& multipleImageView() const { return multipleImageView_; }
    const std::shared_ptr<ZQCRankLevelView>& rankLevelView() const { return rankLevelView_; }

    // The shared rules, for the subclasses' bindings and row heights.
    //
    // Element 0 of the advert's goods list, or nothing.
    static std::shared_ptr<ZQCPromotionGoodsItem> firstGoods(const ZQCPromotionItem* advert);
    // The goods style of an advert the rows can lay out at all: nothing
    // without an advert, goods entry or style.
    static std::optional<int64_t> goodsStyleOf(const ZQCPromotionItem* advert);
    // url_type 2 with a store address.
    static bool isAppDownload(const ZQCPromotionItem& advert);
    static bool showsPromotionTag(const ZQCPromotionGoodsItem& goods);
    // The tag's text: label_text, else "推广".
    static std::string promotionTagText(const ZQCPromotionGoodsItem& goods);
    // button_text, else "下载" or "查看" in the app card and "立即下载" elsewhere.
    static std::string buttonTitle(int64_t style, const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert);
    // The advert's app_time (Unix seconds, 64 bits) as a relative time.
    static std::string timeLine(const ZQCPromotionItem& advert);
    // The height of `text` in the system font of `fontSize` within `width`,
    // at most `maxLines` lines.
    static double measuredHeight(const std::optional<std::string>& text, double fontSize, double width,
                                 int64_t maxLines);
    // A page's picture switch: abstracts on (2) and advert pictures not off
    // in the notice settings (3).
    static bool picturesAllowed(int32_t abstractOnStat);
    // The advert of a row object for the row-height queries, or null.
    static const ZQCPromotionItem* advertOf(const base::Object* object);

protected:
    using ZQCTableViewCell::ZQCTableViewCell;

    // Binding's first step: keeps the advert and its goods entry and answers
    // the style to lay out, or nothing when `laysOut` refuses it. A row with
    // nothing to lay out hides its content rather than show the advert it
    // showed before.
    std::optional<int64_t> takeAdvert(const std::shared_ptr<ZQCPromotionItem>& advert, bool (*laysOut)(int64_t));
    // Shows the tag with its text, or hides both of its views.
    void applyPromotionTag(const ZQCPromotionGoodsItem& goods);
    // The strip shows `pictures` alone: the row picture view only adds to what
    // it holds, so a reused row drops the last advert's pictures first.
    void rebindPictureStrip(const std::shared_ptr<base::Array>& pictures, int64_t imageType);
    // Hides every advert view, for a subclass to show what its style uses.
    virtual void hideAdvertViews();

    static std::shared_ptr<ui::Label> makeAdvertLabel(const ui::Rect& frame, double fontSize, const ui::Color& color);
    static std::shared_ptr<const ui::Image> stretchedSkinImage(const char* key, const ui::EdgeInsets& caps);

    // The layouts' building blocks. `shows` is the subclass's own picture
    // switch, which hides the base's.
    //
    // Makes the action button at `frame`, titled "立即下载", running openUrl().
    void makeDownloadButton(const ui::Rect& frame, const ui::Color& titleColor);
    // The action button of the picture styles, shown at `frame`.
    void applyDownloadButton(const ui::Rect& frame, const std::string& title, const ui::Color& titleColor);
    // The action button of the app card, shown at `frame`.
    void applyAppCardButton(const ui::Rect& frame, const std::string& title);
    // The icon at `frame`, loading the goods' icon.
    void showIcon(const ZQCPromotionGoodsItem& goods, const ui::Rect& frame);
    // The app name at `frame` in the system font of `fontSize`.
    void showName(const ZQCPromotionGoodsItem& goods, const ui::Rect& frame, double fontSize = 14,
                  std::string_view colorKey = "F");
    void showTimeLine(const ui::Rect& frame, const std::string& text);
    // The app text at `frame`, as high as its text needs within `maxLines`.
    void showDescription(const ZQCPromotionGoodsItem& goods, ui::Rect frame, double fontSize, int64_t maxLines,
                         std::string_view colorKey = "B");
    // The single picture at `frame`, or none just under the text.
    void applyPicture(const ZQCPromotionGoodsItem& goods, bool shows, const ui::Rect& frame);
    // The three pictures `gap` under the text from `left`, `height` high, or
    // none just under the text; answers the strip's frame.
    ui::Rect applyThreePictures(const ZQCPromotionGoodsItem& goods, bool shows, int64_t imageType, double left,
                                double gap, double height);
    // The app type at `top` and its rating stars under it; a rating of 0 or
    // none shows no stars rather than the last advert's.
    void applyTypeAndRank(const ZQCPromotionGoodsItem& goods, double top);

    std::shared_ptr<ui::ImageView> promotionImageView_;
    std::shared_ptr<ui::Label> promotionLabel_;
    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::shared_ptr<ZQCImageView> appIconImageView_;
    std::shared_ptr<ui::Label> appNameLabel_;
    std::shared_ptr<ui::Label> appDescLabel_;
    std::shared_ptr<ZQCImageView> appImgView_;
    std::shared_ptr<ui::Label> appTimeLabel_;
    std::shared_ptr<ui::Button> downloadButton_;
    std::shared_ptr<ui::Label> appTypeLabel_;
    std::shared_ptr<ZQCMultipleImageView> multipleImageView_;
    std::shared_ptr<ZQCRankLevelView> rankLevelView_;

private:
    std::shared_ptr<ZQCPromotionItem> promotionItem_;
    std::shared_ptr<ZQCPromotionGoodsItem> goodsItem_;
    PromotionCellBlock promotionCellBlock_;
};
