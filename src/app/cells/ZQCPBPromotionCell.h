#pragma once

#include "app/cells/ZQCPromotionCell.h"

#include <memory>

namespace ui {
class View;
}

// The advert row among a thread page's floors, in the goods styles 1 to 3:
// the app card, the large picture and the three pictures. Its text column
// starts 55 points from the left, right of a 32-point icon, and a hairline
// closes the row.
class ZQCPBPromotionCell : public ZQCPromotionCell {
    ZQC_TABLE_VIEW_CELL(ZQCPBPromotionCell)
public:
    static constexpr const char* kReuseIdentifier = "ZQCPBPromotionCellIdentifier";

    static std::shared_ptr<ZQCPBPromotionCell> create(const std::string& reuseIdentifier = kReuseIdentifier);

    void bindData(const std::shared_ptr<ZQCPromotionItem>& advert) override;
    // The row height of an advert, laid out as bindData() places it.
    static int64_t cellHeight(const ZQCPromotionItem* advert);
    // The same for the list framework: cellHeight() of an advert row object.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    // The large picture's height: (W − 66) × 248 / 568, unrounded.
    static double appImageViewheight();

    // The thread page's switches: icons unless its portraits are hidden (1),
    // pictures with its abstracts on (2) and advert pictures not off (3).
    static bool shouldShowAppIcon();
    static bool shouldShowAppImg();

    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

protected:
    using ZQCPromotionCell::ZQCPromotionCell;
    void setupUI() override;

private:
    void layOutAppCard(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert);
    // The name, its tag and the time line of styles 2 and 3.
    void layOutHeading(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert, const char* tagImage,
                       const char* tagColorKey);
    void layOutLargePicture(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert);
    void layOutThreePictures(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert);
    // The name as wide as its text needs, at most `cap`, the tag after it.
    void fitName(const ZQCPromotionGoodsItem& goods, double top, double cap, double tagTop, const char* tagImage,
                 const char* tagColorKey);
    void applyDescription(const ZQCPromotionGoodsItem& goods, double top);
    void placeLine(double top);
    // With icons off: no icon, the name and time line at the left edge.
    void applyIconSwitch();

    std::shared_ptr<ui::View> lineView_;
};
