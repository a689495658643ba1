/*
 * Lays out the emoticon grid as pages side by side in a paging scroll view, with page dots over
 * its lower edge, and passes taps, holds and deletes to the delegate. One of three setup methods
 * fills it: built-in emoticons, a downloaded package, or the two fun emoticons. Each works out the
 * page counts first, because content size, dots and page building read them, and then appends page
 * views. Built-in pages are built lazily while the user scrolls; the other kinds are built at
 * once. A button's tag is its index in the array behind its kind, which is how a tap finds its
 * record.
 */
#include "app/reply/ZQCEmoticonScrollView.h"

#include "app/reply/ZQCEmoticonPageView.h"
#include "app/reply/ZQCEmoticonPanelDelegate.h"
#include "app/richtext/ZQCBuiltinEmoticons.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCEmoticonManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/Resizing.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCPageControl.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/FileManager.h"
#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr double kCellWidth = 43;
constexpr double kCellHeight = 45;
constexpr double kBigCellSize = 60;
// A 60-point cell on a 75-point pitch leaves 15 points below it for the caption and beside it as a
// gap. Hit testing for long presses uses the pitch, not the cell size.
constexpr double kBigCellPitch = 75;
// Has to stay equal to ZQCEmoticonPanel::kChat, since the panel type is compared as a plain number
// here.
constexpr uint64_t kChatPanelType = 3;
constexpr uint64_t kMaxStaticPictureBytes = 4 << 20;

double gridScreenWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

std::shared_ptr<const ui::Image> scaledPicture(const std::shared_ptr<const ui::Image>& image, double side) {
    return image ? Resizing::scaleToSize(image, {side, side}) : nullptr;
}

// Null stands for no path, a failed read or an empty file, so callers can pass a record's optional
// path unchecked. The limit handed to the read is 4 MiB.
std::shared_ptr<const ui::Image> pictureAt(const std::optional<std::string>& path) {
    if (!path || path->empty())
        return nullptr;
    auto bytes = base::FileManager::readFile(*path, kMaxStaticPictureBytes);
    return bytes.ok() && !bytes.value().empty() ? ui::ImageDecoder::decode(bytes.value()) : nullptr;
}

// Builds a record by hand, since the fun emoticons come from no package. Both paths stay empty:
// the grid draws them from skin images instead, and funEmojiType tells the delegate which one was
// picked.
std::shared_ptr<ZQCEmoticonInfo> funEmoticon(const char* title, const char* name, int32_t type) {
    auto info = std::make_shared<ZQCEmoticonInfo>();
    info->emotionTitle = title;
    info->emotionPackId = "1024";
    info->emotionPackName = name;
    info->width = 120;
    info->height = 120;
    info->funEmojiType = type;
    info->staticPath = "";
    info->dynamicPath = "";
    return info;
}

// The x of a built-in page's first column.
double builtInLeft(long columns) {
    const auto width = ZQCScreenWidth();
    return static_cast<double>((width - 43 * columns) / 2);
}

} // namespace

// The subviews are made here and not in the constructor because the scroll view's getter takes a
// weak reference to this object, which needs a shared owner first. The dots go in second so that
// they lie over the scroll view, whose frame covers theirs.
std::shared_ptr<ZQCEmoticonScrollView> ZQCEmoticonScrollView::create(const ui::Rect& frame) {
    auto grid = std::shared_ptr<ZQCEmoticonScrollView>(new ZQCEmoticonScrollView(frame));
    grid->addSubview(grid->emoticonPackageScrollView());
    grid->addSubview(grid->pageControl());
    return grid;
}

ZQCEmoticonScrollView::ZQCEmoticonScrollView(const ui::Rect& frame) : ui::View(frame) {
}

// The scroll view is shared and may outlive the grid, so it must not keep a delegate that is going
// away.
ZQCEmoticonScrollView::~ZQCEmoticonScrollView() {
    if (emoticonPackageScrollView_)
        emoticonPackageScrollView_->setDelegate({});
}

// Splits a total into full pages and the remainder: 45 emoticons at 21 a page give {2, 3}. A total
// or page size of zero or less gives empty counts, which also keeps the division from meeting a
// zero.
ZQCEmoticonScrollView::PageCounts ZQCEmoticonScrollView::pageCounts(long total, long perPage) {
    if (perPage <= 0 || total <= 0)
        return {};
    return {total / perPage, total % perPage};
}

// At 43 points a cell, the rows are 344, 387 or 301 points wide for 8, 9 or 7 columns. The result
// sets the page size as well as the layout, so both have to ask this method.
long ZQCEmoticonScrollView::builtInColumns() {
    if (Hardware::isIphone6Normal() || Hardware::isIphone6PlusBig())
        return 8;
    if (Hardware::isIphone6Plus())
        return 9;
    return 7;
}

// Takes what follows the last underscore and drops its final character, which suits bracketed
// titles: "[abc_笑]" becomes "笑]" and then "笑". Without an underscore the whole title is used, so
// "[猜拳]" gives "[猜拳". A part of a single UTF-16 unit is kept whole, and a missing or blank title
// gives an empty caption.
std::string ZQCEmoticonScrollView::captionForTitle(const std::optional<std::string>& title) {
    if (!title || MXPExtension::trimWhitespace(*title).empty())
        return {};
    const size_t underscore = title->rfind('_');
    std::string part = underscore == std::string::npos ? *title : title->substr(underscore + 1);
    // Cut at a whole character: the caption may be Chinese or an emoji.
    const size_t units = base::utf16Length(part);
    if (units > 1)
        part = base::cutAtComposedBoundary(part, units - 1);
    return part;
}

// Made on first use and again after a drop. Paging steps by this view's own width while pages are
// placed at multiples of the screen width, so the grid must be as wide as the screen for the two
// to line up. The content size set here is provisional; the setup methods replace it.
const std::shared_ptr<ui::ScrollView>& ZQCEmoticonScrollView::emoticonPackageScrollView() {
    if (!emoticonPackageScrollView_) {
        auto scroll = ui::ScrollView::create(bounds());
        scroll->setPagingEnabled(true);
        scroll->setClipsToBounds(true);
        scroll->setDecelerationRate(0);
        scroll->setBackgroundColor(ui::Color::clear());
        scroll->setShowsHorizontalScrollIndicator(false);
        scroll->setShowsVerticalScrollIndicator(false);
        scroll->setScrollsToTop(false);
        scroll->setContentSize({gridScreenWidth() * static_cast<double>(counts_.full), bounds().height()});
        scroll->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(base::weakFrom(*this)));
        emoticonPackageScrollView_ = std::move(scroll);
    }
    return emoticonPackageScrollView_;
}

// Takes the old pages away with the scroll view, which matters because the setup methods only
// append. The getter then builds a new one but does not add it to the grid, so the caller has to
// do that.
void ZQCEmoticonScrollView::dropEmoticonPackageScrollView() {
    if (!emoticonPackageScrollView_)
        return;
    auto scroll = emoticonPackageScrollView_;
    // Removing from the back shrinks the list on each turn, which ends the loop without iterating
    // over a changing container.
    while (!scroll->subviews().empty())
        scroll->subviews().back()->removeFromSuperview();
    scroll->setDelegate({});
    scroll->removeFromSuperview();
    emoticonPackageScrollView_.reset();
}

const std::shared_ptr<ZQCPageControl>& ZQCEmoticonScrollView::pageControl() {
    if (!pageControl_) {
        const double width = gridScreenWidth();
        // Centres the 48-point control: on a 375-point screen it starts at 187 - 24 = 163. The
        // floor keeps it on a whole point.
        auto dots = ZQCPageControl::create({std::floor(width / 2) - 24, bounds().height() - 20, 48, 16});
        dots->setImagePageStateNormal(ZQCSkinImage::imageForKey("dot_chat_expression_n"));
        dots->setImagePageStateHighlighted(ZQCSkinImage::imageForKey("dot_chat_expression_s"));
        dots->setNumberOfPages(counts_.full);
        dots->setCurrentPage(0);
        pageControl_ = std::move(dots);
    }
    return pageControl_;
}

void ZQCEmoticonScrollView::dropPageControl() {
    if (!pageControl_)
        return;
    pageControl_->removeFromSuperview();
    pageControl_.reset();
}

// Must run before content size is set or pages are built, since both read counts_. The dots go
// back to the first page and are hidden when there is exactly one.
void ZQCEmoticonScrollView::applyPageCounts(long total, long perPage) {
    counts_ = pageCounts(total, perPage);
    auto& dots = pageControl();
    dots->setNumberOfPages(counts_.pages());
    dots->setCurrentPage(0);
    dots->setHidden(counts_.pages() == 1);
}

long ZQCEmoticonScrollView::currentPageCount() const {
    return counts_.pages();
}

// Needs the panel type set beforehand, as it decides the page size. Starts from an empty scroll
// view; pages left in it would end up under the new ones.
void ZQCEmoticonScrollView::setupDefaultEmoticons() {
    // The tables are filled once and kept. emojiKeys_ holds the display order that button tags
    // index, and emojiDic_ maps a key to the markup sent to the delegate.
    if (emojiKeys_.empty() && emojiDic_.empty()) {
        for (const auto& entry : ZQCBuiltinEmoticons::all()) {
            emojiDic_[entry.key] = ZQCBuiltinEmoticons::markupForName(entry.name);
            emojiKeys_.push_back(entry.key);
        }
    }
    const long columns = builtInColumns();
    // Three rows, less one slot in chats for the delete key: with 7 columns that is 21 emoticons a
    // page, or 20 in chats.
    defaultEmojiPageCount_ = 3 * columns - (emoticonPanelType_ == kChatPanelType ? 1 : 0);
    applyPageCounts(static_cast<long>(emojiKeys_.size()), defaultEmojiPageCount_);
    // Without this, pages built for an earlier scroll view would count as present and be skipped
    // in the new one.
    scrolledPages_.clear();
    // One page more than there are: the overscroll that wraps round.
    emoticonPackageScrollView()->setContentSize(
        {gridScreenWidth() * static_cast<double>(currentPageCount() + 1), kGridHeight});
    // The first three pages are built up front; didScroll builds the rest one page ahead of the
    // user.
    for (long page = 0; page < 3 && page < currentPageCount(); ++page)
        loadEmojisWithPage(page);
}

// Safe to ask for repeatedly: a page already built or out of range is ignored, so scroll callbacks
// cannot stack two copies of a page.
void ZQCEmoticonScrollView::loadEmojisWithPage(long page) {
    if (scrolledPages_.count(page) || page < 0 || page >= currentPageCount())
        return;
    const double width = gridScreenWidth();
    const long columns = builtInColumns();
    const double left = builtInLeft(columns);
    const long perPage = defaultEmojiPageCount_;
    auto pageView = ZQCEmoticonPageView::create({static_cast<double>(page) * width, 0, width, kGridHeight});
    std::vector<std::shared_ptr<const ui::Image>> pictures;
    // Pictures scaled ahead by prepareEmojisDataWithPage are used if there are some; otherwise
    // they are looked up and scaled now, while the user waits.
    if (auto prepared = emojiData_.find(page); prepared != emojiData_.end() && !prepared->second.empty()) {
        pictures = prepared->second;
    } else {
        for (long i = 0; i < counts_.countOnPage(page, perPage); ++i) {
            const size_t index = static_cast<size_t>(page * perPage + i);
            pictures.push_back(
                index < emojiKeys_.size() ? scaledPicture(ZQCSkinImage::imageForKey(emojiKeys_[index]), 30) : nullptr);
        }
    }
    for (long i = 0; i < static_cast<long>(pictures.size()); ++i) {
        // Cells fill row by row. With 7 columns, slot 8 is row 1, column 1, at x = left + 43 and y
        // = 45 + 7.5 = 52.5.
        auto cell = ui::Button::create(ui::ButtonType::Custom,
                                       {static_cast<double>(i % columns) * kCellWidth + left,
                                        static_cast<double>(i / columns) * kCellHeight + 7.5, kCellWidth, kCellHeight});
        cell->setImage(pictures[static_cast<size_t>(i)]);
        // The tag counts across pages, not within one: slot 8 of page 1 at 20 a page is 28, the
        // index onSelectEmoji looks up in emojiKeys_.
        cell->setTag(page * perPage + i);
        cell->addTarget(
            base::weakFrom(*this), [this](ui::Control& control, const ui::Event&) { onSelectEmoji(control.tag()); },
            ui::ControlEvent::TouchUpInside);
        pageView->addSubview(cell);
    }
    if (emoticonPanelType_ == kChatPanelType) {
        // Fills the slot the smaller chat page leaves free, the last column of the third row: y is
        // 2 * 45 + 7.5 = 97.5.
        auto remove =
            ui::Button::create(ui::ButtonType::Custom, {kCellWidth * static_cast<double>(columns) + left - kCellWidth,
                                                        97.5, kCellWidth, kCellHeight});
        remove->setBackgroundImage(ZQCSkinImage::imageForKey("icon_close_n"));
        remove->setBackgroundImage(ZQCSkinImage::imageForKey("icon_close_s"), ui::ControlState::Highlighted);
        remove->addTarget(
            base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { onDeleteEmoji(); },
            ui::ControlEvent::TouchUpInside);
        pageView->addSubview(remove);
    }
    emoticonPackageScrollView()->addSubview(pageView);
    scrolledPages_.insert(page);
}

// Does the picture lookup and scaling for a page without making views, so that building the page
// later is cheaper. The result stays in emojiData_ under the page number and is cut by the current
// page size.
void ZQCEmoticonScrollView::prepareEmojisDataWithPage(long page) {
    if (page < 0 || page >= currentPageCount())
        return;
    std::vector<std::shared_ptr<const ui::Image>> pictures;
    const long perPage = defaultEmojiPageCount_;
    for (long i = 0; i < counts_.countOnPage(page, perPage); ++i) {
        const size_t index = static_cast<size_t>(page * perPage + i);
        if (index < emojiKeys_.size())
            pictures.push_back(scaledPicture(ZQCSkinImage::imageForKey(emojiKeys_[index]), 30));
    }
    emojiData_[page] = std::move(pictures);
}

// Keeps the dots in step, wraps past the last page and loads ahead. What it loads are built-in
// pages, so isLoadingEmoticonPanel_ must be off while other emoticons are shown, or built-in pages
// could be added among them.
void ZQCEmoticonScrollView::didScroll(ui::ScrollView& scrollView) {
    if (!isLoadingEmoticonPanel_)
        return;
    const double width = scrollView.frame().width();
    if (width <= 0)
        return;
    const double offset = scrollView.contentOffset().x;
    const long pages = currentPageCount();
    // Rounds to the nearest page: at a width of 320, an offset of 480 gives 1.5 + 0.5, so page 2.
    const long current = static_cast<long>(offset / width + 0.5);
    auto& dots = pageControl();
    // Read before the dots change, because the comparison below uses it to tell that the user has
    // moved forward to a new page.
    const long previous = dots->currentPage();
    dots->setCurrentPage(current == pages ? 0 : current);
    // More than 20 points beyond the last page wraps to the first. With 5 pages of 320 points that
    // is any offset above 1300. The dot is set first because goToPage takes its target from it.
    if (offset > width * static_cast<double>(pages - 1) + 20) {
        dots->setCurrentPage(0);
        goToPage();
        return;
    }
    // Pictures are prepared two pages ahead and views built one page ahead. Reaching page 2 of 6
    // prepares page 4 and builds page 3, whose pictures were prepared on reaching page 1.
    if (current > previous && current + 2 <= pages - 1 && !hasPreparedPage(current + 2))
        prepareEmojisDataWithPage(current + 2);
    if (current < pages - 1 && !scrolledPages_.count(current + 1))
        loadEmojisWithPage(current + 1);
}

// Not tied to isLoadingEmoticonPanel_, so this is what moves the dots for downloaded packages.
// Coming to rest on the extra page past the end counts as the first page.
void ZQCEmoticonScrollView::didEndDecelerating(ui::ScrollView& scrollView) {
    const double width = scrollView.frame().width();
    if (width <= 0)
        return;
    const long current = static_cast<long>(scrollView.contentOffset().x / width + 0.5);
    pageControl()->setCurrentPage(current == currentPageCount() ? 0 : current);
    goToPage();
}

// Scrolls to whichever page the dots show, so callers set the current page before calling.
void ZQCEmoticonScrollView::goToPage() {
    auto& scroll = emoticonPackageScrollView();
    const ui::Rect visible = scroll->bounds();
    scroll->scrollRectToVisible(
        {static_cast<double>(pageControl()->currentPage()) * visible.width(), 0, visible.width(), visible.height()},
        false);
}

// The index is not used; the package id alone selects the list. Pages are appended and not
// recorded in scrolledPages_, so the previous scroll view has to be dropped first.
void ZQCEmoticonScrollView::setupEmoticonsWithIndex(long /*index*/, const std::optional<std::string>& packId) {
    emojiArray_ = ZQCEmoticonManager::emoticonListWithPackId(packId);
    noDuplicateEmojiArray_.clear();
    std::set<std::string> titles;
    // Keeps the first record of each title, in list order. Records without a title count as having
    // the same empty one, so only the first of them is shown.
    for (const auto& info : emojiArray_)
        if (titles.insert(info->emotionTitle.value_or(std::string())).second)
            noDuplicateEmojiArray_.push_back(info);
    applyPageCounts(static_cast<long>(noDuplicateEmojiArray_.size()), kBigEmojiPageCount);
    emoticonPackageScrollView()->setContentSize(
        {gridScreenWidth() * static_cast<double>(currentPageCount() + 1), kGridHeight});
    for (long page = 0; page < currentPageCount(); ++page)
        loadBigEmojisWithPage(page);
}

void ZQCEmoticonScrollView::loadBigEmojisWithPage(long page) {
    const double width = gridScreenWidth();
    auto pageView = ZQCEmoticonPageView::create({static_cast<double>(page) * width, 0, width, kGridHeight});
    // showBubbleForCell multiplies this tag by the page size to turn a position on the page into
    // an index in noDuplicateEmojiArray_.
    pageView->setTag(page);
    // Centres four columns, moved 5 points left: on a 320-point screen the first starts at 20 - 5
    // = 15 and the others at 90, 165 and 240.
    const double left = std::floor((width - 280) / 2) - 5;
    const ui::Font captionFont = ui::Font::systemFont(12);
    for (long i = 0; i < counts_.countOnPage(page, kBigEmojiPageCount); ++i) {
        const size_t index = static_cast<size_t>(page * kBigEmojiPageCount + i);
        if (index >= noDuplicateEmojiArray_.size())
            break;
        const auto& record = noDuplicateEmojiArray_[index];
        auto cell = ui::Button::create(ui::ButtonType::Custom,
                                       {left + static_cast<double>(i % 4) * kBigCellPitch,
                                        static_cast<double>(i / 4) * kBigCellPitch + 5, kBigCellSize, kBigCellSize});
        cell->setTag(static_cast<long>(index));
        cell->setImage(scaledPicture(pictureAt(record->staticPath), 55));
        auto chosen = ZQCSkinImage::imageForKey("btn_choose_face");
        if (chosen) {
            // The 5-point insets keep the corners unstretched. The selected state matters as well
            // as the highlighted one, because a long press marks its cell by selecting it.
            cell->setBackgroundImage(chosen->resizableImage({5, 5, 5, 5}), ui::ControlState::Highlighted);
            cell->setBackgroundImage(chosen->resizableImage({5, 5, 5, 5}), ui::ControlState::Selected);
        }
        auto caption = ui::Label::create();
        caption->setFont(captionFont);
        caption->setText(captionForTitle(record->emotionTitle));
        caption->setTextColor(ZQCResColor::contColorForKey("F"));
        caption->setBackgroundColor(ui::Color::clear());
        caption->setTextAlignment(ui::TextAlignment::Center);
        // Measured only after font and text are set, since the height depends on both. The caption
        // starts at the cell's bottom edge, outside its bounds, so the cell must not clip its
        // subviews.
        caption->setFrame({0, kBigCellSize, kBigCellSize, caption->sizeThatFits({kBigCellSize, 100}).height});
        cell->addSubview(caption);
        cell->setClipsToBounds(false);
        cell->addTarget(
            base::weakFrom(*this), [this](ui::Control& control, const ui::Event&) { onSelectBigEmoji(control.tag()); },
            ui::ControlEvent::TouchUpInside);
        pageView->addSubview(cell);
    }
    // One recognizer a page, because handleLongPress takes the page from the recognizer's view.
    auto press = ui::LongPressGestureRecognizer::create(
        base::weakFrom(*this), [this](ui::LongPressGestureRecognizer& recognizer) { handleLongPress(recognizer); });
    press->setMinimumPressDuration(0.3);
    pageView->addGestureRecognizer(press);
    emoticonPackageScrollView()->addSubview(pageView);
}

// The array order is the contract here: button tags and the picture names in loadFunEmojisWithPage
// follow it. The content is exactly one page wide, leaving no extra page to wrap from, and the
// offset is reset in case the scroll view was left on a later page.
void ZQCEmoticonScrollView::setupFunEmoticons() {
    funEmojiArray_ = {funEmoticon("[猜拳]", "猜拳", 0), funEmoticon("[骰子]", "骰子", 1)};
    applyPageCounts(static_cast<long>(funEmojiArray_.size()), kBigEmojiPageCount);
    auto& scroll = emoticonPackageScrollView();
    scroll->setContentSize({gridScreenWidth(), kGridHeight});
    pageControl()->setHidden(true);
    scroll->setContentOffset({0, 0});
    loadFunEmojisWithPage(0);
}

void ZQCEmoticonScrollView::loadFunEmojisWithPage(long page) {
    const double width = gridScreenWidth();
    auto pageView = ZQCEmoticonPageView::create({0, 0, width, kGridHeight});
    const char* pictures[] = {"img_morra4", "img_dice1"};
    for (long i = 0; i < 2; ++i) {
        auto cell = ui::Button::create(ui::ButtonType::Custom,
                                       {15 + static_cast<double>(i) * kBigCellPitch, 5, kBigCellSize, kBigCellSize});
        cell->setTag(i);
        cell->setImage(scaledPicture(ZQCSkinImage::imageForKey(pictures[i]), 55));
        cell->addTarget(
            base::weakFrom(*this), [this](ui::Control& control, const ui::Event&) { onSelectFunEmoji(control.tag()); },
            ui::ControlEvent::TouchUpInside);
        pageView->addSubview(cell);
    }
    emoticonPackageScrollView()->addSubview(pageView);
    scrolledPages_.insert(page);
}

void ZQCEmoticonScrollView::onSelectEmoji(long tag) {
    if (tag < 0 || static_cast<size_t>(tag) >= emojiKeys_.size())
        return;
    auto found = emojiDic_.find(emojiKeys_[static_cast<size_t>(tag)]);
    if (auto owner = delegate(); owner && found != emojiDic_.end())
        owner->selectEmoticonWithSymbol(found->second);
}

// Marks the record as downloaded before handing it over, as the delegate tells it from a fun
// emoticon by the -1. The record is shared with emojiArray_, so the mark is seen there too.
void ZQCEmoticonScrollView::onSelectBigEmoji(long tag) {
    if (tag < 0 || static_cast<size_t>(tag) >= noDuplicateEmojiArray_.size())
        return;
    const auto& record = noDuplicateEmojiArray_[static_cast<size_t>(tag)];
    record->funEmojiType = -1;
    if (auto owner = delegate())
        owner->selectEmoticonWithEmoticonInfo(record);
}

void ZQCEmoticonScrollView::onSelectFunEmoji(long tag) {
    if (tag < 0 || static_cast<size_t>(tag) >= funEmojiArray_.size())
        return;
    const auto& record = funEmojiArray_[static_cast<size_t>(tag)];
    // -1 means a downloaded emoticon to the delegate, so a record carrying it is not sent as a fun
    // one.
    if (record->funEmojiType == -1)
        return;
    if (auto owner = delegate())
        owner->selectEmoticonWithEmoticonInfo(record);
}

void ZQCEmoticonScrollView::onDeleteEmoji() {
    if (auto owner = delegate())
        owner->deleteEmoticon();
}

namespace {

// The cell of a large-emoticon page whose 75-point square holds the point;
// -1 for none.
long cellUnder(const ui::View& page, ui::Point point) {
    for (const auto& subview : page.subviews()) {
        auto button = std::dynamic_pointer_cast<ui::Button>(subview);
        if (!button)
            continue;
        const ui::Rect frame = button->frame();
        // Wider than the 60-point button, so a finger on the caption or in the gap still counts.
        // Squares at this pitch meet without overlapping, so at most one holds the point.
        const ui::Rect square{frame.x(), frame.y(), kBigCellPitch, kBigCellPitch};
        if (square.contains(point))
            return button->tag() % ZQCEmoticonScrollView::kBigEmojiPageCount;
    }
    return -1;
}

// Button tags are never negative, so a cell of -1 matches nothing and callers may pass it when no
// cell was held.
void setEmojiButton(const ui::View& page, long cell, bool selected) {
    for (const auto& subview : page.subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview);
            button && button->tag() % ZQCEmoticonScrollView::kBigEmojiPageCount == cell)
            button->setSelected(selected);
}

} // namespace

// Selects the cell under the finger, then moves or removes the bubble according to the
// recognizer's state. touchBeginIndex_ is the cell that last got the bubble, not just the one
// where the press began.
void ZQCEmoticonScrollView::handleLongPress(ui::LongPressGestureRecognizer& recognizer) {
    auto page = recognizer.view();
    if (!page)
        return;
    const long cell = cellUnder(*page, recognizer.locationInView(page.get()));
    // Has to come before the switch: when the press ends, the selection made here is undone there.
    if (cell >= 0)
        setEmojiButton(*page, cell, true);
    switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
        touchBeginIndex_ = cell;
        if (cell >= 0)
            showBubbleForCell(*page, cell);
        break;
    case ui::GestureRecognizerState::Changed:
        // Acts only on entering a different cell. When the finger leaves the cells, the last one
        // stays selected with its bubble until another is entered or the press ends.
        if (cell >= 0 && cell != touchBeginIndex_) {
            setEmojiButton(*page, touchBeginIndex_, false);
            showBubbleForCell(*page, cell);
            touchBeginIndex_ = cell;
        }
        break;
    case ui::GestureRecognizerState::Ended:
        setEmojiButton(*page, touchBeginIndex_, false);
        if (auto owner = delegate())
            owner->removeBubbleImageView();
        break;
    default:
        break;
    }
}

void ZQCEmoticonScrollView::showBubbleForCell(const ui::View& page, long cell) {
    const size_t index = static_cast<size_t>(page.tag() * kBigEmojiPageCount + cell);
    if (index >= noDuplicateEmojiArray_.size())
        return;
    // The bubble's tip sits over the middle of the held cell.
    for (const auto& subview : page.subviews()) {
        if (subview->tag() != static_cast<long>(index) || !std::dynamic_pointer_cast<ui::Button>(subview))
            continue;
        const ui::Rect frame = subview->frame();
        // Half the bubble's 110-point width is taken from the cell's middle, and its 120-point
        // height reaches 10 points into the cell. A cell at (15, 5) has its middle at 45, which
        // gives (-10, -105) on the page before conversion to window coordinates.
        const ui::Point corner = page.convertPointToView({frame.midX() - 55, frame.y() - 110}, nullptr);
        if (auto owner = delegate())
            owner->showBubbleViewAtPoint(corner, noDuplicateEmojiArray_[index]->dynamicPath.value_or(std::string()));
        return;
    }
}
