#pragma once

#include "platform/ui/lists/ScrollViewDelegate.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ZQCEmoticonInfo;
class ZQCEmoticonPanelDelegate;
class ZQCPageControl;

namespace ui {
class Button;
class Image;
class LongPressGestureRecognizer;
class ScrollView;
} // namespace ui

// The upper part of the emoticon keyboard: one package at a time on
// horizontally paged pages with page dots. The built-in package (pages built
// lazily while the user pages, wrapping round past the last one), a
// downloaded package (eight large emoticons to a page, captions, a preview
// bubble while one is held) or the chat keyboard's two fun emoticons.
class ZQCEmoticonScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kGridHeight = 176;
    static constexpr long kBigEmojiPageCount = 8;

    static std::shared_ptr<ZQCEmoticonScrollView> create(const ui::Rect& frame);
    ~ZQCEmoticonScrollView() override;

    // How a package of `total` emoticons falls into pages of `perPage`.
    struct PageCounts {
        long full = 0; // emojiPageCount
        long last = 0; // lastPageEmojiCount: on a partly filled last page
        long pages() const { return full + (last > 0 ? 1 : 0); }
        long countOnPage(long page, long perPage) const { return page == full && last >= 1 ? last : perPage; }
    };
    static PageCounts pageCounts(long total, long perPage);
    // Built-in emoticons across a page on this device: 8 on a standard-mode
    // 6 or a zoomed 6 Plus, 9 on a 6 Plus, 7 elsewhere (every pad).
    static long builtInColumns();
    // The caption under a large emoticon: the part of its title after the
    // last "_", without its last character when longer than one.
    static std::string captionForTitle(const std::optional<std::string>& title);

    // Made on first access; the panel drops both when it switches packages.
    const std::shared_ptr<ui::ScrollView>& emoticonPackageScrollView();
    void dropEmoticonPackageScrollView();
    const std::shared_ptr<ZQCPageControl>& pageControl();
    void dropPageControl();

    uint64_t emoticonPanelType() const { return emoticonPanelType_; }
    void setEmoticonPanelType(uint64_t type) { emoticonPanelType_ = type; }
    std::shared_ptr<ZQCEmoticonPanelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCEmoticonPanelDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isLoadingEmoticonPanel() const { return isLoadingEmoticonPanel_; }
    void setIsLoadingEmoticonPanel(bool loading) { isLoadingEmoticonPanel_ = loading; }

    void setupDefaultEmoticons();
    // Only the pack id is used.
    void setupEmoticonsWithIndex(long index, const std::optional<std::string>& packId);
    void setupFunEmoticons();

    long emojiPageCount() const { return counts_.full; }
    long lastPageEmojiCount() const { return counts_.last; }
    long defaultEmojiPageCount() const { return defaultEmojiPageCount_; }
    const std::set<long>& scrolledPages() const { return scrolledPages_; }
    bool hasPreparedPage(long page) const { return emojiData_.count(page) > 0; }
    const std::vector<std::string>& emojiKeys() const { return emojiKeys_; }
    const std::vector<std::shared_ptr<ZQCEmoticonInfo>>& noDuplicateEmojiArray() const {
        return noDuplicateEmojiArray_;
    }
    const std::vector<std::shared_ptr<ZQCEmoticonInfo>>& funEmojiArray() const { return funEmojiArray_; }

    void didScroll(ui::ScrollView& scrollView) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    explicit ZQCEmoticonScrollView(const ui::Rect& frame);

private:
    void loadEmojisWithPage(long page);
    void prepareEmojisDataWithPage(long page);
    void loadBigEmojisWithPage(long page);
    void loadFunEmojisWithPage(long page);
    void onSelectEmoji(long tag);
    void onSelectBigEmoji(long tag);
    void onSelectFunEmoji(long tag);
    void onDeleteEmoji();
    void handleLongPress(ui::LongPressGestureRecognizer& recognizer);
    void showBubbleForCell(const ui::View& page, long cell);
    void goToPage();
    void applyPageCounts(long total, long perPage);
    long currentPageCount() const;

    std::shared_ptr<ui::ScrollView> emoticonPackageScrollView_;
    std::shared_ptr<ZQCPageControl> pageControl_;
    std::set<long> scrolledPages_;
    uint64_t emoticonPanelType_ = 0;
    std::weak_ptr<ZQCEmoticonPanelDelegate> delegate_;
    bool isLoadingEmoticonPanel_ = false;
    std::vector<std::string> emojiKeys_;
    std::map<std::string, std::string> emojiDic_;
    std::vector<std::shared_ptr<ZQCEmoticonInfo>> emojiArray_;
    std::vector<std::shared_ptr<ZQCEmoticonInfo>> funEmojiArray_;
    PageCounts counts_;
    // Built-in pages' pictures, scaled ahead of the user's paging.
    std::map<long, std::vector<std::shared_ptr<const ui::Image>>> emojiData_;
    std::vector<std::shared_ptr<ZQCEmoticonInfo>> noDuplicateEmojiArray_;
    long touchBeginIndex_ = -1;
    long defaultEmojiPageCount_ = 0;
};
