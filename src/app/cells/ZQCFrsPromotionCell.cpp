/*
 * Shows one advert in a row by moving a shared set of views. setupUI() makes the views once;
 * bindData() then picks one of five layouts by the goods style. Rows are reused, so each layout
 * also hides the views it has no use for. cellHeight() works out the row's height without a cell,
 * from its own copy of the distances, so a change to a layout's spacing has to be made there too.
 */
#include "app/cells/ZQCFrsPromotionCell.h"

#include "app/cells/ZQCMultipleImageView.h"
#include "app/cells/ZQCRankLevelView.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

double frsScreenWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

// bindData() hands this range to takeAdvert(), and the default branch of its switch stands for
// style 5. A new style needs a change here, in that switch and in cellHeight(), which otherwise
// gives it the default height.
bool frsLaysOut(int64_t style) {
    return style >= 1 && style <= 5;
}

// The picture strip's height while it shows.
constexpr double kFrsStripHeight = 139;

} // namespace

std::shared_ptr<ZQCFrsPromotionCell> ZQCFrsPromotionCell::create(const std::string& reuseIdentifier) {
    // The static cast checks nothing at run time, so cellClass() has to yield this class.
    auto cell = std::static_pointer_cast<ZQCFrsPromotionCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier)));
    cell->setBackgroundColor(ui::Color::clear());
    return cell;
}

double ZQCFrsPromotionCell::largePictureHeight(double screenHeight) {
    // Heights under 568 count as 568. A screen 568 high gives 129 and one 667 high gives 152,
    // rounded to whole points.
    float scale = static_cast<float>(std::max(screenHeight, 568.0)) / 568.0f;
    return std::round(scale * (36704.0f / 284.0f));
}

bool ZQCFrsPromotionCell::shouldShowAppIcon() {
    return ZQCConfigBridge::getFrsTitleOnStat() != 1;
}

bool ZQCFrsPromotionCell::shouldShowAppImg() {
    return picturesAllowed(ZQCConfigBridge::getFrsAbstractOnStat());
}

void ZQCFrsPromotionCell::setupUI() {
    double width = frsScreenWidth();
    auto frame = this->frame();
    // The width is set before any view is made, because the frames below are measured from it.
    // They are starting positions for the most part, and each frame read back here comes from a
    // view made earlier.
    frame.size.width = width;
    setFrame(frame);
    contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    double w = frame.size.width;
    double pictureHeight = largePictureHeight(static_cast<double>(ZQCScreenHeight()));

    backgroundImageView_ = ui::ImageView::create({0, 0, w, frame.size.height - 6});
    // With both sizes flexible the backdrop follows the row and keeps the 6 points below it free
    // at any row height.
    backgroundImageView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    backgroundImageView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    promotionImageView_ = ui::ImageView::create({w - 54, 0, 54, 27});
    promotionImageView_->setImage(stretchedSkinImage("bg_label_new", {2, 20, 2, 2}));
    promotionLabel_ = makeAdvertLabel({54 - 24 - 10, 6, 24, 12}, 12, ui::Color::opaqueWhite());
    promotionLabel_->setText("推广");
    appIconImageView_ = ZQCImageView::create({12, 9, 32, 32}, 3);
    auto icon = appIconImageView_->frame();
    appNameLabel_ = makeAdvertLabel({icon.maxX() + 10, icon.y(), promotionImageView_->frame().x() - icon.maxX(), 16},
                                    14, ZQCResColor::contColorForKey("F"));
    auto name = appNameLabel_->frame();
    appTimeLabel_ =
        makeAdvertLabel({name.x(), name.maxY() + 2, name.width(), 14}, 12, ZQCResColor::contColorForKey("D"));
    appDescLabel_ = makeAdvertLabel({icon.x(), icon.maxY() + 15, w - 24, 36}, 16, ZQCResColor::contColorForKey("B"));
    appDescLabel_->setNumberOfLines(2);
    auto desc = appDescLabel_->frame();
    appImgView_ = ZQCImageView::create({12, desc.maxY() + 9, w - 24, pictureHeight}, 0);
    auto picture = appImgView_->frame();
    makeDownloadButton({(w - 85) / 2, picture.maxY() + 5, 85, 44}, ZQCResColor::contColorForKey("G"));
    multipleImageView_ = ZQCMultipleImageView::create({0, desc.maxY() + 12, width - 36, kFrsStripHeight});
    multipleImageView_->setHidden(true);
    auto strip = multipleImageView_->frame();
    appTypeLabel_ = makeAdvertLabel({12, strip.maxY() + 16, 50, 12}, 12, ZQCResColor::contColorForKey("D"));
    appTypeLabel_->setHidden(true);
    rankLevelView_ = ZQCRankLevelView::create({12, strip.maxY() + 4, width - 101, 11});
    rankLevelView_->setHidden(true);
    cardView_ = ui::View::create({picture.maxX(), picture.y(), width - 12 - 12 - 75, 75});
    cardView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    cardView_->setHidden(true);
    double cardWidth = cardView_->frame().width();
    cardDescLabel_ = makeAdvertLabel({12, 0, cardWidth - 18, 75}, 16, ZQCResColor::contColorForKey("B"));
    cardDescLabel_->setNumberOfLines(3);
    cardTagLabel_ = makeAdvertLabel({12, cardDescLabel_->frame().maxY() + 10, cardWidth - 18, 14}, 14,
                                    ZQCResColor::linkTipColorForKey("C"));
    cardView_->addSubview(cardDescLabel_);
    cardView_->addSubview(cardTagLabel_);

    // The order is the stacking order: the backdrop goes in first and lies behind everything, and
    // the tag's label follows the tag's picture so that its text stays on top.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             backgroundImageView_, promotionImageView_, promotionLabel_, appIconImageView_, appNameLabel_,
             appTimeLabel_, appDescLabel_, appImgView_, downloadButton_, multipleImageView_, appTypeLabel_,
             rankLevelView_, cardView_})
        addSubview(view);
}

void ZQCFrsPromotionCell::hideAdvertViews() {
    ZQCPromotionCell::hideAdvertViews();
    // The card belongs to this class, so it is hidden here beside the base class's views. The
    // check covers a call before setupUI() has made it.
    if (cardView_)
        cardView_->setHidden(true);
}

void ZQCFrsPromotionCell::bindData(const std::shared_ptr<ZQCPromotionItem>& advert) {
    auto style = takeAdvert(advert, &frsLaysOut);
    // Without a style there is nothing to lay out; the goods and the advert are dereferenced only
    // past this point.
    if (!style)
        return;
    const auto& goods = *goodsItem();
    switch (*style) {
    case 1:
        layOutAppCard(goods, *advert);
        break;
    case 2:
        layOutLargePicture(goods, *advert);
        break;
    case 3:
        layOutThreePictures(goods, *advert);
        break;
    case 4:
        layOutPictureCard(goods);
        break;
    default:
        layOutWidePicture(goods);
        break;
    }
}

void ZQCFrsPromotionCell::applyIcon(const ZQCPromotionGoodsItem& goods, ui::Rect frame, double offLeft) {
    if (shouldShowAppIcon()) {
        showIcon(goods, frame);
        return;
    }
    // The hidden icon keeps its top and height, so what is stacked under it does not move up. Its
    // zero width lets the heading slide left: with offLeft 10 the name starts at 20, against 54
    // beside an icon 32 wide at 12.
    frame.origin.x = offLeft;
    frame.size.width = 0;
    appIconImageView_->setHidden(true);
    appIconImageView_->setFrame(frame);
}

void ZQCFrsPromotionCell::applyHeading(const ZQCPromotionGoodsItem& goods, double nameWidth, double timeGap,
                                       double timeHeight, const std::string& time) {
    // Reads the icon's frame, so applyIcon() has to run first. For an icon at y 9 and 32 high, a
    // gap of 2 and a time height of 14 put the time line at 27 to 41, level with the icon's
    // bottom.
    auto icon = appIconImageView_->frame();
    showName(goods, {icon.maxX() + 10, icon.y(), nameWidth, 16});
    auto name = appNameLabel_->frame();
    showTimeLine({name.x(), name.maxY() + timeGap, name.width(), timeHeight}, time);
}

void ZQCFrsPromotionCell::layOutTimedHeading(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert,
                                             const char* tagImageKey) {
    // The icon must be placed before the heading, whose left edge and width both come from the
    // icon's right edge.
    applyTagAtRight(goods, tagImageKey);
    applyIcon(goods, {12, 9, 32, 32}, 10);
    // The name line ends where the tag stands, whether or not it shows.
    applyHeading(goods, frame().size.width - 54 - appIconImageView_->frame().maxX(), 2, 14, timeLine(advert));
    appTimeLabel_->setFont(ui::Font::systemFont(12));
}

void ZQCFrsPromotionCell::applyDescription(const ZQCPromotionGoodsItem& goods, double top, double width,
                                           double fontSize, int64_t maxLines) {
    // A hidden icon still has a frame, but its left is the offLeft value, 10 in some styles, so
    // the name's left is used instead. Callers read the label's frame afterwards to stack the next
    // view under it.
    double left = shouldShowAppIcon() ? appIconImageView_->frame().x() : appNameLabel_->frame().x();
    showDescription(goods, {left, top, width, 0}, fontSize, maxLines);
}

void ZQCFrsPromotionCell::applyTagAtRight(const ZQCPromotionGoodsItem& goods, const char* imageKey) {
    double w = frame().size.width;
    // On a row 320 wide the tag spans 266 to 320 and its label 287 to 311.
    promotionImageView_->setFrame({w - 54, 0, 54, 27});
    promotionImageView_->setImage(stretchedSkinImage(imageKey, {2, 20, 2, 2}));
    promotionLabel_->setFrame({w - 9 - 24, 7, 24, 12});
    applyPromotionTag(goods);
}

void ZQCFrsPromotionCell::layOutAppCard(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert) {
    double width = frsScreenWidth();
    // This style has its tag at the left, above the icon, where the others that show one have it
    // at the right.
    promotionImageView_->setFrame({0, 0, 54, 28});
    promotionImageView_->setImage(stretchedSkinImage("bg_label", {5, 5, 10, 15}));
    promotionLabel_->setFrame({9, 7, 24, 12});
    applyPromotionTag(goods);

    // The tag pushes the content down by 28, the same difference as between 116 and 88 in
    // cellHeight(). Either way 11 points stay between the icon and the backdrop's bottom: 39 + 60
    // + 11 + 6 = 116. The icon is shown here whatever shouldShowAppIcon() says.
    double top = showsPromotionTag(goods) ? 28 + 11 : 11;
    showIcon(goods, {12, top, 60, 60});
    auto icon = appIconImageView_->frame();
    showName(goods, {icon.maxX() + 12, icon.y(), 150, 22}, 16, "B");
    showDescription(goods, {icon.maxX() + 12, appNameLabel_->frame().maxY() + 4, width - 160, 22}, 14, 2, "F");
    // A margin at the right as at the left, so the button's edge is not cut by the screen's.
    applyAppCardButton({width - 72, icon.y() + 15, 60, 31}, buttonTitle(1, goods, advert));

    // A reused row may still show these from another style.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             appTimeLabel_, appImgView_, multipleImageView_, appTypeLabel_, rankLevelView_, cardView_})
        view->setHidden(true);
}

void ZQCFrsPromotionCell::layOutLargePicture(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert) {
    double w = frame().size.width;
    // The views are stacked from the top, each placed from the frame of the one before: heading,
    // description, picture, button. The order of the calls therefore matters.
    layOutTimedHeading(goods, advert, "bg_label_new");
    applyDescription(goods, appIconImageView_->frame().maxY() + 15, w - 18 - 12, 16, 2);
    auto desc = appDescLabel_->frame();
    applyPicture(goods, shouldShowAppImg(),
                 {12, desc.maxY() + 9, w - 24, largePictureHeight(static_cast<double>(ZQCScreenHeight()))});
    // Only an app download has a button; cellHeight() tests the same condition for the room below
    // the picture.
    if (isAppDownload(advert))
        applyDownloadButton({(w - 85) / 2, appImgView_->frame().maxY() + 5, 85, 44}, buttonTitle(2, goods, advert),
                            ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content));
    else
        downloadButton_->setHidden(true);
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{multipleImageView_, appTypeLabel_, rankLevelView_, cardView_})
        view->setHidden(true);
}

void ZQCFrsPromotionCell::layOutThreePictures(const ZQCPromotionGoodsItem& goods, const ZQCPromotionItem& advert) {
    double width = frsScreenWidth();
    double w = frame().size.width;
    layOutTimedHeading(goods, advert, "bg_frs_game_recommend");
    applyDescription(goods, appIconImageView_->frame().maxY() + 15, w - 24, 16, 2);
    auto desc = appDescLabel_->frame();
    appImgView_->setHidden(true);
    cardView_->setHidden(true);

    // The strip is centred by its present width: on a screen 320 wide, setupUI() made it 284,
    // which gives a left of 18. The frame returned is what the type, rank and button below are
    // placed from.
    auto strip = applyThreePictures(goods, shouldShowAppImg(), 0, (width - multipleImageView_->frame().width()) / 2, 12,
                                    kFrsStripHeight);

    // An advert that is no app download ends with the strip, so the type, rank and button left
    // from an earlier advert are hidden.
    if (!isAppDownload(advert)) {
        for (const auto& view :
             std::initializer_list<std::shared_ptr<ui::View>>{appTypeLabel_, rankLevelView_, downloadButton_})
            view->setHidden(true);
        return;
    }
    applyTypeAndRank(goods, desc.maxY() + 12 + strip.height() + 16);
    // The button's right edge lines up with the strip's.
    applyDownloadButton({strip.maxX() - 85, desc.maxY() + 12 + strip.height() + 7, 85, 44},
                        buttonTitle(3, goods, advert), ui::Color::opaqueWhite());
}

void ZQCFrsPromotionCell::layOutPictureCard(const ZQCPromotionGoodsItem& goods) {
    double width = frsScreenWidth();
    // No tag in this style; the time line carries the word in place of a time.
    promotionImageView_->setHidden(true);
    promotionLabel_->setHidden(true);
    applyIcon(goods, {12, 10, 35, 35}, 12);
    auto icon = appIconImageView_->frame();
    // The heading ends 14 points before the screen's right edge with or without the icon. At 320
    // that is 57 + 249 = 306 with it, and 22 + 284 = 306 without.
    applyHeading(goods, width - 36 - icon.width(), 5, 12, "推广");
    applyDescription(goods, icon.maxY() + 10, width - 24, 18, 1);
    applyPicture(goods, shouldShowAppImg(), {12, appDescLabel_->frame().maxY() + 10, 75, 75});
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{downloadButton_, multipleImageView_,
                                                                             appTypeLabel_, rankLevelView_})
        view->setHidden(true);

    // The card joins the picture's right edge, so it is placed after applyPicture(). With the
    // picture 75 wide at 12 on a screen 320 wide, the card runs from 87 to 308, leaving 12 at the
    // right.
    auto picture = appImgView_->frame();
    cardView_->setFrame({picture.maxX(), picture.y(), width - 24 - 75, 75});
    cardView_->setHidden(false);
    double cardWidth = cardView_->frame().width();
    // A missing text becomes an empty one, which also clears what a reused row showed before.
    cardDescLabel_->setText(goods.cardDesc.value_or(""));
    bool tagged = goods.cardTag && !goods.cardTag->empty();
    // With a tag the text gets two lines at 4 to 49 and the tag stands at 53 to 67, inside the
    // card's 75. Without one the text takes the full height and three lines.
    if (tagged) {
        cardDescLabel_->setFrame({12, 4, cardWidth - 10, 45});
        cardDescLabel_->setNumberOfLines(2);
        cardTagLabel_->setText(*goods.cardTag);
        cardTagLabel_->setFrame({12, cardDescLabel_->frame().maxY() + 4, cardWidth - 10, 14});
    } else {
        cardDescLabel_->setFrame({12, 0, cardWidth - 10, 75});
        cardDescLabel_->setNumberOfLines(3);
    }
    cardTagLabel_->setHidden(!tagged);
}

void ZQCFrsPromotionCell::layOutWidePicture(const ZQCPromotionGoodsItem& goods) {
    double width = frsScreenWidth();
    double w = frame().size.width;
    // As in the picture card, the word goes into the time line and the tag is hidden.
    promotionImageView_->setHidden(true);
    promotionLabel_->setHidden(true);
    applyIcon(goods, {12, 10, 35, 35}, 10);
    applyHeading(goods, width - 85, 5, 12, "推广");
    applyDescription(goods, appIconImageView_->frame().maxY() + 10, w - 24, 18, 1);
    // The picture spans the screen but for 12 points at each side, and no card stands beside it.
    applyPicture(goods, shouldShowAppImg(), {12, appDescLabel_->frame().maxY() + 10, width - 24, 93});
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{downloadButton_, multipleImageView_,
                                                                             appTypeLabel_, rankLevelView_, cardView_})
        view->setHidden(true);
}

double ZQCFrsPromotionCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    return static_cast<double>(cellHeight(advertOf(object)));
}

int64_t ZQCFrsPromotionCell::cellHeight(const ZQCPromotionItem* advert) {
    constexpr double kDefaultHeight = 116;
    // An advert without a style gets the default height. The goods are fetched only after this
    // check, as the cases below dereference them.
    auto style = goodsStyleOf(advert);
    if (!style)
        return static_cast<int64_t>(kDefaultHeight);
    auto goods = firstGoods(advert);
    double width = frsScreenWidth();
    double height = kDefaultHeight;
    switch (*style) {
    case 1:
        // Fixed heights, as the icon sets the size of this style and the tag is the one thing that
        // varies.
        height = showsPromotionTag(*goods) ? 116 : 88;
        break;
    case 2:
        // 41 is the icon's bottom (9 + 32) and 15 the gap above the text. With icons off the sum
        // still holds, because applyIcon() keeps the icon's top and height.
        height = measuredHeight(goods->appDesc, 16, width - 36, 2) + 15 + 41;
        if (shouldShowAppImg() && goods->imgUrl)
            height = static_cast<float>(height) +
                     static_cast<float>(largePictureHeight(static_cast<double>(ZQCScreenHeight()))) + 9.0f;
        // 59 is the gap of 5, the button's 44 and 10 below it, which include the 6-point strip
        // under the backdrop.
        height += isAppDownload(*advert) ? 59 : 15;
        break;
    case 3:
        height = measuredHeight(goods->appDesc, 16, 284, 2) + 15 + 41;
        // 151 is the gap of 12 above the picture strip and its height of 139.
        if (shouldShowAppImg())
            height += 151;
        // 66 is the gap of 7, the button's 44 and 15 below it.
        height += isAppDownload(*advert) ? 66 : 15;
        break;
    case 4:
        height = 178;
        break;
    case 5:
        // 18 more than style 4, as the picture is 93 high and not 75. Neither height depends on
        // the icon or picture switch.
        height = 196;
        break;
    default:
        break;
    }
    // The cast drops any fraction and does not round.
    return static_cast<int64_t>(height);
}

void ZQCFrsPromotionCell::layoutSubviews() {
    ZQCPromotionCell::layoutSubviews();
    // Colours are read again on each layout pass, so a changed skin reaches the row the next time
    // it is laid out.
    setCommonBackgroundColor();
}

void ZQCFrsPromotionCell::setCommonBackgroundColor() {
    auto background = ZQCResColor::bgLineColorForKey("C");
    setBackgroundColor(background);
    contentView()->setBackgroundColor(background);
    if (const auto& view = backgroundView())
        view->setBackgroundColor(background);
    // setupUI() makes the card and its two labels together, so one check serves all three.
    // backgroundImageView_ is not touched here; its colour comes from setupUI() and
    // setHighlighted().
    if (cardView_) {
        cardView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
        cardDescLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
        cardTagLabel_->setTextColor(ZQCResColor::linkTipColorForKey("C"));
    }
}

// Releasing the row brings back "D", the colour key that setupUI() starts with. The animation flag
// is ignored, and the base class is not called.
void ZQCFrsPromotionCell::setHighlighted(bool highlighted, bool) {
    if (backgroundImageView_)
        backgroundImageView_->setBackgroundColor(ZQCResColor::bgLineColorForKey(highlighted ? "B" : "D"));
}
