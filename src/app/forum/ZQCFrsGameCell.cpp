/*
 * Shows a forum's games as a card of sideways pages that runs in a circle, with dots below and a
 * button for more. setGames filters the games, binds one page to each and decides whether the card
 * is visible; its count, effectCount_, then steers the scroll callbacks. With two games or more an
 * extra page after the last repeats the first, and didEndDecelerating jumps between the two copies
 * so that paging can go on either way. Taps on pages and buttons go out through blocks that the
 * owner may leave unset.
 */
#include "app/forum/ZQCFrsGameCell.h"

#include "app/games/ZQCGameCenterDoorCacheManager.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCGameCenterGameInfoMessageItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPPageControl.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <cmath>

namespace {

constexpr double kCardHeight = 130;
constexpr double kTitleHeight = 32;
// Measured in the content view, 10 points above the card's lower edge. The dots lie outside the
// scroll view, so they stay put while the pages move.
constexpr double kDotsCentreY = 120;
constexpr int32_t kGameClickStatType = 2;
constexpr int32_t kGameEventStatType = 100;

bool filled(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// Gives the game back when it can be shown, else null: id, name and type must be filled, and type
// "2" needs a link as well. Row height and page building both use this test, so a row gets its
// height when at least one page can be made.
std::shared_ptr<ZQCGameCenterGameInfoMessageItem> validGame(const base::Value& value) {
    auto game = value.objectAs<ZQCGameCenterGameInfoMessageItem>();
    if (!game || !filled(game->gameId) || !filled(game->gameName) || !filled(game->gameType))
        return nullptr;
    if (game->gameType == "2" && !filled(game->gameLink))
        return nullptr;
    return game;
}

} // namespace

bool ZQCFrsGameCell::isValidGame(const base::Value& game) {
    return validGame(game) != nullptr;
}

double ZQCFrsGameCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    if (!ZQCGameCenterDoorCacheManager::sharedInstance()->hasGameCenter() || !object)
        return 0;
    const auto* forum = dynamic_cast<const ZQCFrsBarInfo*>(object);
    if (!forum || !forum->gameCardArray)
        return 0;
    for (const auto& game : *forum->gameCardArray) {
        if (isValidGame(game))
            return kHeight;
    }
    return 0;
}

void ZQCFrsGameCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    // The background view may be null, hence the check in the loop.
    for (ui::View* view : {static_cast<ui::View*>(this), contentView().get(), backgroundView().get()}) {
        if (view)
            view->setBackgroundColor(ui::Color::clear());
    }
    bgView_ = ui::ImageView::create(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_frs_list"), {10, 154, 10, 154}));
    // On a screen 320 wide the card is 304 wide, and one page of the scroll view has that same
    // width.
    bgView_->setFrame({8, 0, width - 16, kCardHeight});
    bgView_->setUserInteractionEnabled(true);
    contentView()->addSubview(bgView_);
    const double cardWidth = bgView_->frame().width();

    auto title = ui::Label::create({10, 0, 100, kTitleHeight});
    title->setText("本吧游戏");
    title->setFont(ui::Font::systemFont(14));
    title->setTextColor(ZQCResColor::contColorForKey("C"));
    title->setBackgroundColor(ui::Color::clear());
    moreButton_ = ui::Button::create(ui::ButtonType::Custom, {cardWidth - 60, 0, 60, kTitleHeight});
    moreButton_->setTitle("更多 >");
    moreButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    moreButton_->setTitleColor(ZQCResColor::contColorForKey("D"));
    moreButton_->setTitleColor(ZQCResColor::contColorForKey("D"), ui::ControlState::Highlighted);
    moreButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { moreButtonPressed(); },
        ui::ControlEvent::TouchUpInside);
    auto line = ui::View::create({10, kTitleHeight, cardWidth - 20, ui::Screen::main().hairline()});
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    scrollView_ = ui::ScrollView::create({0, line->frame().maxY(), cardWidth, kCardHeight - kTitleHeight});
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    // Scroll callbacks can arrive from here on, before the dots exist and before games are bound;
    // boundGames_ holds didScroll back until then.
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(base::sharedFrom(*this)));
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{title, moreButton_, line, scrollView_})
        bgView_->addSubview(view);

    pageControl_ = MXPPageControl::create();
    pageControl_->setCurrentPage(0);
    pageControl_->setPageIndicatorSpacing(6);
    pageControl_->setPageIndicatorSize(5);
    pageControl_->setImageOfPageNormalAndHighlighted(ZQCSkinImage::imageForKey("icon_frs_game_dot_n"),
                                                     ZQCSkinImage::imageForKey("icon_frs_game_dot_s"));
    pageControl_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(pageControl_);
}

void ZQCFrsGameCell::bindItemView(size_t index, const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game) {
    if (!game)
        return;
    std::shared_ptr<ZQCFrsGameItemView> page;
    // Pages are kept and reused by index. Callers must pass indexes that rise from 0 without gaps,
    // because a new page is appended and its place in the array has to equal its tag and its
    // position in the scroll view.
    if (index < itemViewArray_.size()) {
        page = itemViewArray_[index];
        page->setHidden(false);
    } else {
        const auto size = scrollView_->frame().size;
        page = ZQCFrsGameItemView::create({double(index) * size.width, 0, size.width, size.height});
        page->setDelegate(std::static_pointer_cast<ZQCFrsGameItemViewDelgate>(base::sharedFrom(*this)));
        page->setTag(static_cast<long>(index));
        itemViewArray_.push_back(page);
        scrollView_->addSubview(page);
    }
    page->bindData(game);
}

// Binds the pages and answers the number of different pages, without the repeat. Three valid games
// 304 points wide give 3 dots and 4 pages, so the content is 1216 wide, and the answer is 3.
size_t ZQCFrsGameCell::createItemView(const base::Array& games) {
    std::shared_ptr<ZQCGameCenterGameInfoMessageItem> first;
    size_t pages = 0;
    for (const auto& value : games) {
        auto game = validGame(value);
        if (!game)
            continue;
        // The index counts valid games, so one that is skipped leaves no empty page between its
        // neighbours.
        bindItemView(pages++, game);
        ZQCNewStatisticLogService::sharedInstance()->logStatEvent(
            "game_show", kGameEventStatType, {{"dev_id", game->gameId.value_or("")}, {"ref_id", "1000601"}});
        if (!first)
            first = game;
        if (pages == kMaxGames)
            break;
    }
    // Past the last game a page repeats the first, so paging on never ends.
    size_t shown = pages;
    // A single game gets no repeat, so its content is exactly one page wide.
    if (pages >= 2)
        bindItemView(shown++, first);
    // Pages left from a longer list stay in the array for later use, but must not show their old
    // game.
    for (size_t i = shown; i < itemViewArray_.size(); ++i)
        itemViewArray_[i]->setHidden(true);
    const auto size = scrollView_->frame().size;
    scrollView_->setContentSize({double(shown) * size.width, size.height});
    pageControl_->setNumberOfPages(static_cast<long>(pages));
    auto dots = ui::PageControl::sizeForNumberOfPages(static_cast<long>(pages));
    pageControl_->setFrame(
        {contentView()->bounds().midX() - dots.width / 2, kDotsCentreY - dots.height / 2, dots.width, dots.height});
    return pages;
}

void ZQCFrsGameCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto forum = std::dynamic_pointer_cast<ZQCFrsBarInfo>(object);
    // An object without a game list leaves the pages of the last bind in place.
    if (forum && forum->gameCardArray)
        setGames(forum->gameCardArray);
}

void ZQCFrsGameCell::setGames(const std::shared_ptr<base::Array>& games) {
    if (!games)
        return;
    boundGames_ = true;
    // Signed, because it is compared with page numbers; it also equals the index of the repeated
    // page when there is one.
    effectCount_ = static_cast<int64_t>(createItemView(*games));
    pageControl_->setHidden(effectCount_ < 2);
    // Without a valid game, with isGood_ set, or without a game center the whole content is
    // hidden, and no display is logged below.
    const bool shown = !isGood_ && ZQCGameCenterDoorCacheManager::sharedInstance()->hasGameCenter() && effectCount_ > 0;
    contentView()->setHidden(!shown);
    if (!shown)
        return;
    auto stats = ZQCNewStatisticLogService::sharedInstance();
    stats->logStat(base::format("frs_ourgame_card_%ld_show", pageControl_->currentPage()), kGameClickStatType);
    stats->logStat("frs_ourgame_show", kGameClickStatType);
}

void ZQCFrsGameCell::moreButtonPressed() {
    if (moreGameBlock_)
        moreGameBlock_();
}

void ZQCFrsGameCell::functionButtonDelegate(const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game) {
    if (game && playGameBlock_)
        playGameBlock_(game);
}

void ZQCFrsGameCell::itemViewTapDelegate(const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game, long index) {
    // A tap is logged when someone is there to handle it; without a block neither the log nor the
    // call happens.
    if (!game || !gameDetailBlock_)
        return;
    ZQCNewStatisticLogService::sharedInstance()->logStat(base::format("frs_ourgame_card_%ld", index),
                                                         kGameClickStatType);
    gameDetailBlock_(game);
}

long ZQCFrsGameCell::pageAtOffset() const {
    const double width = scrollView_->frame().size.width;
    // Rounds to the nearest page by adding half a width: at width 304, offset 450 gives 602 / 304,
    // page 1, and offset 460 gives 612 / 304, page 2. A width of 0 answers page 0 and avoids the
    // division.
    return width > 0 ? static_cast<long>(std::floor((scrollView_->contentOffset().x + width / 2) / width)) : 0;
}

void ZQCFrsGameCell::didScroll(ui::ScrollView&) {
    if (!boundGames_)
        return;
    const long page = pageAtOffset();
    // The repeat has no dot of its own: with 3 games, page 3 lights the first dot.
    pageControl_->setCurrentPage(page == effectCount_ ? 0 : page);
}

void ZQCFrsGameCell::didEndDecelerating(ui::ScrollView&) {
    const long page = pageAtOffset();
    const auto size = scrollView_->frame().size;
    if (page == effectCount_) {
        // On the repeated first game: continue at the first game itself.
        scrollView_->scrollRectToVisible({0, 0, size.width, size.height}, false);
        pageControl_->setCurrentPage(0);
    } else if (page == 0) {
        // On the first game: move to its repeat, from which a flick back
        // reaches the last game.
        scrollView_->scrollRectToVisible({size.width * double(effectCount_) - 1, 0, size.width, size.height}, false);
        pageControl_->setCurrentPage(0);
    }
}
