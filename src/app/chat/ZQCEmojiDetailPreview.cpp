// The preview bubble of a held emoticon on the pack page: the installed
// pack's animated file when there is one, else the animated picture from
// the network, with the cached still picture while it loads.
#include "app/chat/ZQCEmojiDetailViewController.h"

#include "app/chat/ZQCEmojiDetailModel.h"
#include "app/chat/ZQCEmojiHeaderView.h"
#include "app/chat/ZQCEmojiViewCell.h"
#include "app/chat/ZQCEmojiViewCellIconView.h"

#include "app/items/ZQCEmojiDetailItem.h"
#include "app/media/ZQCGifImageView.h"
#include "app/media/ZQCImageLoadDescription.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/reply/ZQCEmoticonBubbleView.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionString.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"

#include <cmath>

namespace {

// Inside the 110 point wide bubble the picture spans 10 to 100, which leaves 10 points on either
// side, and 5 to 95 of the 120 point height.
const ui::Rect kEmojiPreviewFrame{10, 5, 90, 90};
constexpr double kEmojiBubbleWidth = 110;
constexpr double kEmojiBubbleHeight = 120;
constexpr double kEmojiPreviewToastSeconds = 1;

// The image loader wants a caller for each load; the preview's loads need
// nothing but their blocks.
class EmojiPreviewLoader final : public ZQCWebImageManagerDelegate {
public:
    void loadFinish(bool, const std::shared_ptr<ZQCImageLoadDescription>&) override {}
};

// Reads one address from a list of the answer. A missing list, an index out of range, an entry
// that is no string and an empty string come out alike as nothing, so callers have a single case
// to test.
std::optional<std::string> emojiTextAt(const std::shared_ptr<base::Array>& list, long index) {
    if (!list || index < 0 || static_cast<size_t>(index) >= list->count())
        return std::nullopt;
    const std::string* text = (*list)[static_cast<size_t>(index)].string();
    if (!text || text->empty())
        return std::nullopt;
    return *text;
}

// Swaps the picture while the bubble is on screen. The bubble's own background and spinner stay
// and its other subviews go, then the new picture goes in under the spinner. The loop runs over a
// copy of the list, because removing a view changes the bubble's subviews.
void replaceEmojiPreview(ZQCEmoticonBubbleView& bubble, const std::shared_ptr<ui::View>& preview) {
    const auto subviews = bubble.subviews();
    for (const auto& view : subviews)
        if (view != bubble.backgroundImageView() && view != bubble.loadingIndicator())
            view->removeFromSuperview();
    bubble.insertSubviewBelow(preview, std::static_pointer_cast<ui::View>(bubble.loadingIndicator()));
}

} // namespace

std::shared_ptr<ZQCEmoticonBubbleView> ZQCEmojiDetailViewController::previewBubble() {
    if (!isViewLoaded())
        return nullptr;
    // The page keeps no pointer to its bubble; the view tree is the only record, so the bubble is
    // found by its type.
    for (const auto& view : view()->subviews())
        if (auto bubble = std::dynamic_pointer_cast<ZQCEmoticonBubbleView>(view))
            return bubble;
    return nullptr;
}

// Turns a touch into an index, four columns to a row of 70 points. With a table 320 wide and a
// header ending at 250, a touch at (170, 400) gives column 170 / 80 = 2, row 150 / 70 = 2 and
// index 2 + 4 * 2 = 10.
std::optional<long> ZQCEmojiDetailViewController::emoticonIndexAt(ui::Point point) const {
    const auto& table = *tableView();
    const double headerBottom = headerView_ && table.tableHeaderView() ? headerView_->frame().maxY() : 0;
    const double columnWidth = table.frame().width() / 4;
    const long column = static_cast<long>(std::floor(point.x / columnWidth));
    const long row = std::max(0L, static_cast<long>(std::floor((point.y - std::floor(headerBottom)) / 70)));
    const long index = column + 4 * row;
    if (point.y < headerBottom - table.contentOffset().y)
        return std::nullopt;
    const long count = static_cast<long>(faceList().size());
    // A touch on the right edge itself comes out as column 4 and is refused. The last row may be
    // partly filled: with ten emoticons, row 2 holds only indexes 8 and 9, so index 10 is refused
    // too.
    if (column < 0 || column > 3 || index >= count)
        return std::nullopt;
    // An emoticon whose icon has no picture yet gets no preview. When the table has no cell for
    // the row, this test is skipped and the index stands.
    auto cell = std::dynamic_pointer_cast<ZQCEmojiViewCell>(tableView()->cellForRow(ui::IndexPath::forRow(row, 0)));
    if (cell && !cell->icons()[static_cast<size_t>(column)]->imageView()->image())
        return std::nullopt;
    return index;
}

void ZQCEmojiDetailViewController::handleLongPress(ui::LongPressGestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    // The end of a press is handled before the touch is looked up, so lifting the finger outside
    // the grid still clears the mask and the bubble.
    if (state == ui::GestureRecognizerState::Ended || state == ui::GestureRecognizerState::Cancelled) {
        setEmoticonSelectionMaskWithIndex(indexOfEmoticonTouched_, false);
        removePreViewBubble();
        return;
    }
    const auto index = emoticonIndexAt(recognizer.locationInView(recognizer.view().get()));
    // Sliding off the grid changes nothing: the last emoticon keeps its mask and bubble until the
    // finger reaches another one or the press ends.
    if (!index)
        return;
    if (state == ui::GestureRecognizerState::Began) {
        indexOfEmoticonTouched_ = *index;
        // Moves within one emoticon are ignored, or the bubble would be rebuilt with each of them.
        // Sliding from 5 to 6 clears the mask of 5, shows the bubble of 6 and then records 6; the
        // old index must be used before it is overwritten.
        showBubbleViewAtPoint(*index);
    } else if (state == ui::GestureRecognizerState::Changed && *index != indexOfEmoticonTouched_) {
        setEmoticonSelectionMaskWithIndex(indexOfEmoticonTouched_, false);
        showBubbleViewAtPoint(*index);
        indexOfEmoticonTouched_ = *index;
    }
}

// Index 10 is row 10 / 4 = 2, icon 10 % 4 = 2. The value -1, held before the first press, is
// ignored, and so is a row that has no cell at the moment.
void ZQCEmojiDetailViewController::setEmoticonSelectionMaskWithIndex(long index, bool selected) {
    if (index < 0)
        return;
    auto cell =
        std::dynamic_pointer_cast<ZQCEmojiViewCell>(tableView()->cellForRow(ui::IndexPath::forRow(index / 4, 0)));
    if (cell)
        cell->setEmoticonSelected(selected, index % 4);
}

void ZQCEmojiDetailViewController::removePreViewBubble() {
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews)
        if (std::dynamic_pointer_cast<ZQCEmoticonBubbleView>(subview))
            subview->removeFromSuperview();
}

// Removes the previous bubble first, so that one shows at a time. The picture is then chosen in
// order: the installed file, the cached still picture with the animated one loading behind it, or
// a network load under the spinner.
void ZQCEmojiDetailViewController::showBubbleViewAtPoint(long index) {
    removePreViewBubble();
    setEmoticonSelectionMaskWithIndex(index, true);
    bool loading = true;

    std::optional<std::string> localPath;
    // The installed pack's list is loaded apart from the page's answer and may be empty or shorter
    // than the grid, hence the bounds check. An entry without a file path falls through to the
    // network.
    if (index < static_cast<long>(localEmotionInfoList_.size())) {
        const auto& info = localEmotionInfoList_[static_cast<size_t>(index)];
        if (info && info->dynamicPath && !info->dynamicPath->empty())
            localPath = info->dynamicPath;
    }

    const double gap = ZQCEmojiViewCell::iconGap(static_cast<double>(getZQCWindowWidth()));
    const double px = gap + (gap + ZQCEmojiViewCell::kIconSide) * static_cast<double>(index % 4) - 27;
    const double headerHeight = headerView_ ? headerView_->frame().height() : 0;
    // The bubble is added to the page's view and not to the table, so the scroll offset is taken
    // off. For index 6 with a header of 250 and an offset of 100, py is one row height + 5 + 250 -
    // 100 - 64, that is the row height + 91, and the bubble starts 50 above that.
    const double py = static_cast<double>(index / 4) * ZQCEmojiViewCell::kRowHeight + 5 + headerHeight -
                      tableView()->contentOffset().y - 64;
    auto bubble = ZQCEmoticonBubbleView::create({px, py - 50, kEmojiBubbleWidth, kEmojiBubbleHeight});

    std::shared_ptr<ui::View> preview;
    if (localPath) {
        // The installed pack's own file, as its map lists it.
        loading = false;
        preview = ZQCGifImageView::getZQCGifImageViewWithContentPath(*localPath, kEmojiPreviewFrame);
    } else {
        const auto& item = detailModel_->item();
        const auto animated = item ? emojiTextAt(item->dynamicFaceList, index) : std::nullopt;
        const auto still = item ? emojiTextAt(item->face_list, index) : std::nullopt;
        if (still) {
            if (auto cached =
                    ZQCWebImageCache::sharedInstance()->imageFromKey(MXPExtension::UTF8Encoding(*still), true);
                cached && cached->image()) {
                // With a still picture on show there is no spinner, even while the animated one
                // loads.
                loading = false;
                auto picture = bubble->previewImageView();
                picture->setFrame(kEmojiPreviewFrame);
                picture->setImage(cached->image());
                preview = picture;
            }
        }
        // The loads can outlast the bubble, which goes when the finger lifts or moves on. The weak
        // pointer keeps a late answer from holding it alive.
        std::weak_ptr<ZQCEmoticonBubbleView> weakBubble = bubble;
        if (animated) {
            if (!previewLoader_)
                previewLoader_ = std::make_shared<EmojiPreviewLoader>();
            ZQCWebImageManager::sharedInstance()->loadImageWithURL(
                *animated, previewLoader_, nullptr,
                [weakBubble](std::shared_ptr<const ui::Image>, bool, ZQCImageData::Bytes data, bool) {
                    auto shown = weakBubble.lock();
                    if (!shown)
                        return;
                    shown->hideLoadingIndicator();
                    // A bubble still alive but already off the screen is left alone. If the data
                    // makes no animated view, the still picture stays.
                    if (!data || !shown->window())
                        return;
                    if (auto gif = ZQCGifImageView::getZQCGifImageViewWithContentData(*data, kEmojiPreviewFrame))
                        replaceEmojiPreview(*shown, gif);
                },
                [weakBubble](const std::optional<base::Error>&) {
                    if (auto shown = weakBubble.lock())
                        shown->hideLoadingIndicator();
                    // Only a lost connection is told to the user; other failures just end the
                    // spinner.
                    if (!ZQCReachabilityService::sharedInstance()->isReachable())
                        ZQCProgressHUD::showAttentionWithStatus(kPreviewNoNetworkText, kEmojiPreviewToastSeconds);
                });
        } else if (still && !preview) {
            // Reached only when the pack lists no animated picture here and the still one is not
            // in the cache.
            auto picture = ZQCImageView::create(kEmojiPreviewFrame);
            picture->setIsNeedPlaceholder(false);
            // A still picture ends the wait when it arrives.
            picture->setImageWithURL(
                still, nullptr,
                [weakBubble](std::shared_ptr<const ui::Image>, bool, ZQCImageData::Bytes, bool) {
                    if (auto shown = weakBubble.lock())
                        shown->hideLoadingIndicator();
                },
                [weakBubble](const std::optional<base::Error>&) {
                    if (auto shown = weakBubble.lock())
                        shown->hideLoadingIndicator();
                });
            preview = picture;
        }
    }
    // No picture exists yet when an animated one loads without a cached still;
    // replaceEmojiPreview() then adds it on arrival.
    if (preview)
        bubble->insertSubviewBelow(preview, std::static_pointer_cast<ui::View>(bubble->loadingIndicator()));
    view()->addSubview(bubble);
    if (loading)
        bubble->showLoadingIndicator();
}
