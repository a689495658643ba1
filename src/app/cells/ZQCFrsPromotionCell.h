#pragma once

#include "app/cells/ZQCPromotionCell.h"

#include <memory>

namespace ui {
class Label;
class View;
} // namespace ui

// The advert row among a forum page's threads, in all five goods styles:
// the app card (1), the large picture (2), the three pictures (3), the
// picture card (4) and the wide picture (5). Its views are the cell's own
// subviews; a backdrop leaves a 6-point strip free at the bottom of the row.
class ZQCFrsPromotionCell : public ZQCPromotionCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsPromotionCell)
public:
    static constexpr const char* kReuseIdentifier = "PromotionCell";

    static std::shared_ptr<ZQCFrsPromotionCell> create(const std::string& reuseIdentifier = kReuseIdentifier);

    void bindData(const std::shared_ptr<ZQCPromotionItem>& advert) override;
    // The row height of an advert, laid out as bindData() places it.
    static int64_t cellHeight(const ZQCPromotionItem* advert);
    // The same for the list framework: cellHeight() of an advert row object.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    // The height of the large picture on a screen `screenHeight` high.
    static double largePictureHeight(double screenHeight);

    // The forum page's switches: icons unless its portraits are hidden (1),
    // pictures with its abstracts on (2) and advert pictures not off (3).
    static bool shouldShowAppIcon();
    static bool shouldShowAppImg();

    const std::shared_ptr<ui::View>& cardView() const { return cardView_; }
    const std::shared_ptr<ui::Label>& cardDescLabel() const { return cardDescLabel_; }
    const std::shared_ptr<ui::Label>& cardTagLabel() const { return cardTagLabel_; }

    void layoutSubviews() override;
    // The skin's colours for the row, the backdrop and the card.
    void setCommonBackgroundColor();
    // Only the backdrop shows the press.
    void setHighlighted(bool highlighted, bool animated = false) override;

protected:
    using ZQCPromotionCell::ZQCPromotionCell;
    void setupUI() override;
    void hideAdvertViews() override;

private:
    void layOutAppCard(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert);
    void layOutLargePicture(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert);
    void layOutThreePictures(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert);
    void layOutPictureCard(const ZQCPromotionGoodsItem& goods);
    void layOutWidePicture(const ZQCPromotionGoodsItem& goods);
    // The icon at `frame` loading its address, or, with icons off, none
    // (no width, `offLeft` from the left).
    void applyIcon(const ZQCPromotionGoodsItem& goods, ui::Rect frame, double offLeft);
    // The name line right of the icon, `nameWidth` wide, and the time line
    // `timeGap` under it showing `time`.
    void applyHeading(const ZQCPromotionGoodsItem& goods, double nameWidth, double timeGap, double timeHeight,
                      const std::string& time);
    // The tag at the right, the icon, the name and the advert's time line of
    // styles 2 and 3.
    void layOutTimedHeading(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert,
                            const char* tagImageKey);
    // The text at `top`: under the icon, or from the name's left edge
    // without one.
    void applyDescription(const ZQCPromotionGoodsItem& goods, double top, double width, double fontSize,
                          int64_t maxLines);
    void applyTagAtRight(const ZQCPromotionGoodsItem& goods, const char* imageKey);

    std::shared_ptr<ui::View> cardView_;
    std::shared_ptr<ui::Label> cardDescLabel_;
    std::shared_ptr<ui::Label> cardTagLabel_;
};
