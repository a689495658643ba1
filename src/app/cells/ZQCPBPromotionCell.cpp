/*
 * Lays out an advert row in one of three styles and computes the matching row height without a
 * cell. bindData lets takeAdvert accept the advert, then hands its goods to the layout for the
 * style. Each layout works from top to bottom, reading the frame of the view just placed to
 * position the next. cellHeight repeats those distances as plain sums, so a changed gap or size
 * has to be changed in both places. Cells are reused, so a layout also hides what its style does
 * not use.
 */
#include "app/cells/ZQCPBPromotionCell.h"

#include "app/cells/ZQCMultipleImageView.h"
#include "app/cells/ZQCRankLevelView.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>

namespace {

double pbScreenWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

double pbHairline() {
    // One device pixel: 0.5 pt at scale 2. A scale of zero or less falls back to 1 pt and avoids
    // the division.
    double scale = ui::Screen::main().scale();
    return scale > 0 ? 1 / scale : 1;
}

// Handed to takeAdvert as the test for styles this cell can lay out; a new style needs a branch in
// bindData and a case in cellHeight as well.
bool pbLaysOut(int64_t style) {
    return style >= 1 && style <= 3;
}

constexpr double kPBStripHeight = 122;
// Where the text column starts, and what it leaves free on the right.
constexpr double kPBColumnLeft = 55, kPBColumnRight = 16;

} // namespace

std::shared_ptr<ZQCPBPromotionCell> ZQCPBPromotionCell::create(const std::string& reuseIdentifier) {
    auto cell = std::static_pointer_cast<ZQCPBPromotionCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier)));
    cell->setBackgroundColor(ui::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

double ZQCPBPromotionCell::appImageViewheight() {
    // Keeps a 568 by 248 shape: on a 320 pt screen, 254 × 248 / 568 is about 110.9. The layout and
    // cellHeight both call this, which keeps them in step.
    return (pbScreenWidth() - 66) * 248 / 568;
}

bool ZQCPBPromotionCell::shouldShowAppIcon() {
    // The value 1 alone turns the icon off; other values leave it on.
    return ZQCConfigBridge::getPBTitleOnStat() != 1;
}

bool ZQCPBPromotionCell::shouldShowAppImg() {
    return picturesAllowed(ZQCConfigBridge::getPBAbstractOnStat());
}

// Creates the subviews with provisional frames, chained from one to the next, so the order of
// creation matters: the separator, for one, reads the download button's frame. The layouts set the
// real frames at bind time.
void ZQCPBPromotionCell::setupUI() {
    double width = pbScreenWidth();
    auto frame = this->frame();
    frame.size.width = width;
    setFrame(frame);
    double w = frame.size.width;
    double column = w - kPBColumnLeft - kPBColumnRight;

    auto under = ui::View::create(bounds());
    under->setBackgroundColor(ui::Color::clear());
    addSubview(under);
    appIconImageView_ = ZQCImageView::create({15, 15, 32, 32}, 4);
    auto icon = appIconImageView_->frame();
    appNameLabel_ = makeAdvertLabel({kPBColumnLeft, icon.y(), column, 16}, 14, ZQCResColor::contColorForKey("F"));
    auto name = appNameLabel_->frame();
    promotionImageView_ = ui::ImageView::create({name.maxX() + 5, icon.y(), 30, 18});
    // The 20 × 10 caption sits in the middle of the 30 × 18 tag, 5 pt in from its sides and 4 pt
    // from its top and bottom.
    promotionLabel_ = makeAdvertLabel({name.maxX() + 10, icon.y() + 4, 20, 10}, 10, ui::Color::opaqueWhite());
    promotionLabel_->setText("推广");
    appTimeLabel_ =
        makeAdvertLabel({kPBColumnLeft, name.maxY() + 2, w - 71, 14}, 12, ZQCResColor::contColorForKey("D"));
    appDescLabel_ = makeAdvertLabel({kPBColumnLeft, appTimeLabel_->frame().maxY() + 16, w - 71, 54}, 14,
                                    ZQCResColor::contColorForKey("B"));
    appDescLabel_->setNumberOfLines(3);
    auto desc = appDescLabel_->frame();
    appImgView_ = ZQCImageView::create({kPBColumnLeft, desc.maxY() + 7, w - 71, 108}, 0);
    makeDownloadButton({138, appImgView_->frame().maxY() + 5, 85, 44},
                       ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content));
    multipleImageView_ = ZQCMultipleImageView::create({kPBColumnLeft, desc.maxY() + 12, width - 16, kPBStripHeight});
    multipleImageView_->setHidden(true);
    auto strip = multipleImageView_->frame();
    appTypeLabel_ = makeAdvertLabel({kPBColumnLeft, strip.maxY() + 14, 50, 12}, 12, ZQCResColor::contColorForKey("D"));
    // The type and rank views belong to style 3 and stay hidden until it shows them.
    appTypeLabel_->setHidden(true);
    rankLevelView_ = ZQCRankLevelView::create({kPBColumnLeft, strip.maxY() + 4, width - 101, 11});
    rankLevelView_->setHidden(true);
    lineView_ = ui::View::create({10, downloadButton_->frame().maxY() + 9, w, pbHairline()});
    lineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));

    // Later views draw over earlier ones, so the tag picture has to come before its caption.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             appIconImageView_, appNameLabel_, promotionImageView_, promotionLabel_, appTimeLabel_, appDescLabel_,
             appImgView_, downloadButton_, multipleImageView_, appTypeLabel_, rankLevelView_, lineView_})
        addSubview(view);
}

void ZQCPBPromotionCell::bindData(const std::shared_ptr<ZQCPromotionItem>& advert) {
    auto style = takeAdvert(advert, &pbLaysOut);
    // An empty result leaves the layout untouched; the goods and the advert are dereferenced only
    // past this point.
    if (!style)
        return;
    const auto& goods = *goodsItem();
    if (*style == 1)
        layOutAppCard(goods, *advert);
    else if (*style == 2)
        layOutLargePicture(goods, *advert);
    else
        layOutThreePictures(goods, *advert);
}

// Gives the name the width its text needs, up to `cap`, and puts the tag 5 pt after it, so the tag
// follows short names and stops at a fixed place for long ones. With the heading's cap of width −
// 101, the tag ends at 55 + (width − 101) + 5 + 30, 11 pt short of the right edge.
void ZQCPBPromotionCell::fitName(const ZQCPromotionGoodsItem& goods, double top, double cap, double tagTop,
                                 const char* tagImage, const char* tagColorKey) {
    double w = frame().size.width;
    ui::Rect name{kPBColumnLeft, top, w - kPBColumnLeft - kPBColumnRight, 16};
    auto needed = ui::TextEngine::current()->sizeOfText(goods.appName.value_or(""), ui::Font::systemFont(14),
                                                        {name.width(), 0}, ui::LineBreakMode::WordWrap);
    name.size.width = std::min(needed.width, cap);
    showName(goods, name);

    promotionImageView_->setFrame({name.maxX() + 5, tagTop, 30, 18});
    promotionImageView_->setImage(ZQCSkinImage::imageForKey(tagImage));
    promotionLabel_->setFrame({name.maxX() + 10, tagTop + 4, 20, 10});
    promotionLabel_->setTextColor(ZQCResColor::colorForKey(tagColorKey, ZQCResColor::ColorType::Other));
    applyPromotionTag(goods);
}

// Callers position what lies beneath from the label's frame, so this has to run before they read
// it.
void ZQCPBPromotionCell::applyDescription(const ZQCPromotionGoodsItem& goods, double top) {
    showDescription(goods, {kPBColumnLeft, top, frame().size.width - kPBColumnLeft - kPBColumnRight, 54}, 14, 3);
}

void ZQCPBPromotionCell::placeLine(double top) {
    lineView_->setFrame({10, top, frame().size.width, pbHairline()});
}

// With the icon switched off, shrinks it to no width and moves the name and time to x = 15. The
// picture layouts call it last, since it changes frames they have just set and, in style 3, the
// name's x also places the strip.
void ZQCPBPromotionCell::applyIconSwitch() {
    if (shouldShowAppIcon())
        return;
    auto icon = appIconImageView_->frame();
    appIconImageView_->setFrame({10, icon.y(), 0, icon.height()});
    appIconImageView_->setHidden(true);
    for (const auto& label : {appNameLabel_, appTimeLabel_}) {
        auto moved = label->frame();
        moved.origin.x = 15;
        label->setFrame(moved);
    }
}

void ZQCPBPromotionCell::layOutAppCard(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert) {
    double width = pbScreenWidth();
    constexpr double kAppCardHeight = 110;
    showIcon(goods, {15, 15, 32, 32});
    auto icon = appIconImageView_->frame();
    // The 16 pt name starts 8 pt below the icon's top, which centres it on the 32 pt icon: both
    // have their middle at y = 31.
    fitName(goods, icon.y() + 8, width - 155, icon.y() + 8, "icon_ad_blue", "D");
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             appTimeLabel_, appImgView_, multipleImageView_, appTypeLabel_, rankLevelView_})
        view->setHidden(true);
    applyDescription(goods, icon.maxY() + 16);

    applyAppCardButton({width - 70, 14, 60, 32}, buttonTitle(1, goods, advert));
    // The line takes the last pixel of the row, so kAppCardHeight must equal the 110 that
    // cellHeight gives for style 1.
    placeLine(kAppCardHeight - pbHairline());
}

void ZQCPBPromotionCell::layOutHeading(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert,
                                       const char* tagImage, const char* tagColorKey) {
    double width = pbScreenWidth();
    double w = frame().size.width;
    showIcon(goods, {15, 15, 32, 32});
    auto icon = appIconImageView_->frame();
    fitName(goods, icon.y(), width - 101, icon.y(), tagImage, tagColorKey);
    showTimeLine({kPBColumnLeft, appNameLabel_->frame().maxY() + 2, w - kPBColumnLeft - kPBColumnRight, 14},
                 timeLine(advert));
}

void ZQCPBPromotionCell::layOutLargePicture(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert) {
    double w = frame().size.width;
    double column = w - kPBColumnLeft - kPBColumnRight;
    layOutHeading(goods, advert, "icon_ad_blue", "D");
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{multipleImageView_, appTypeLabel_, rankLevelView_})
        view->setHidden(true);
    applyDescription(goods, appTimeLabel_->frame().maxY() + 16);
    applyPicture(goods, shouldShowAppImg(),
                 {kPBColumnLeft, appDescLabel_->frame().maxY() + 7, column, appImageViewheight()});
    auto picture = appImgView_->frame();
    if (isAppDownload(advert)) {
        // Centres the 85 pt button in the text column: at a width of 375 the column is 304, so the
        // button starts at (304 − 85) / 2 + 55 = 164.5.
        applyDownloadButton({(column - 85) / 2 + kPBColumnLeft, picture.maxY() + 5, 85, 44},
                            buttonTitle(2, goods, advert),
                            ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content));
        placeLine(downloadButton_->frame().maxY() + 9);
    } else {
        // A reused cell may still show the button from a download advert.
        downloadButton_->setHidden(true);
        placeLine(picture.maxY() + 10);
    }
    applyIconSwitch();
}

void ZQCPBPromotionCell::layOutThreePictures(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert) {
    double width = pbScreenWidth();
    layOutHeading(goods, advert, "icon_recommend_game", "E");
    appImgView_->setHidden(true);
    applyDescription(goods, appTimeLabel_->frame().maxY() + 15);
    auto desc = appDescLabel_->frame();
    auto strip = applyThreePictures(goods, shouldShowAppImg(), 1, appNameLabel_->frame().x(), 10, kPBStripHeight);

    if (isAppDownload(advert)) {
        // With a strip 122 pt high, the type and rank line gets a top 10 + 122 + 14 = 146 pt below
        // the description.
        applyTypeAndRank(goods, desc.maxY() + 10 + strip.height() + 14);
        applyDownloadButton({width - 98, strip.maxY() + 5, 85, 44}, buttonTitle(3, goods, advert),
                            ui::Color::opaqueWhite());
        placeLine(downloadButton_->frame().maxY() + 9);
    } else {
        for (const auto& view :
             std::initializer_list<std::shared_ptr<ui::View>>{appTypeLabel_, rankLevelView_, downloadButton_})
            view->setHidden(true);
        placeLine(strip.maxY() + 10);
    }
    applyIconSwitch();
}

// Table views ask for this before a row exists, so it works from the advert alone.
double ZQCPBPromotionCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    return static_cast<double>(cellHeight(advertOf(object)));
}

int64_t ZQCPBPromotionCell::cellHeight(const ZQCPromotionItem* advert) {
    constexpr double kDefaultHeight = 116;
    auto style = goodsStyleOf(advert);
    // Adverts without a usable style get the default 116, as do styles that have no case below.
    if (!style)
        return static_cast<int64_t>(kDefaultHeight);
    auto goods = firstGoods(advert);
    // Size 14, three lines and 71 pt (55 left, 16 right) match applyDescription; if they differed,
    // the row would not fit its text.
    double descHeight = measuredHeight(goods->appDesc, 14, pbScreenWidth() - 71, 3);
    double height = kDefaultHeight;
    switch (*style) {
    case 1:
        height = 110;
        break;
    case 2:
        // For a 34 pt description on a 320 pt screen, with a picture and a download button: 34 + 7
        // + 57 = 98, plus about 122.9 for the picture and 58 for the button, is 278.9, returned as
        // 278.
        height = descHeight + 7 + 57;
        if (shouldShowAppImg() && goods->imgUrl)
            height += appImageViewheight() + 12;
        height += isAppDownload(*advert) ? 58 : 28;
        break;
    case 3:
        // The same description with the strip and a download button gives 34 + 10 + 56 + 122 + 67
        // = 289; without the download, 250. Unlike style 2, the strip is counted without looking
        // at the picture addresses.
        height = descHeight + 10 + 56;
        if (shouldShowAppImg())
            height += 122;
        height += isAppDownload(*advert) ? 67 : 28;
        break;
    default:
        break;
    }
    // The cast drops the fraction, so rows have whole-point heights.
    return static_cast<int64_t>(height);
}
