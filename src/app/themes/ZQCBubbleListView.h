#pragma once

#include "app/items/ZQCBubbleItems.h"
#include "app/themes/ZQCBubbleListItemView.h"

#include "platform/base/Singleton.h"
#include "platform/ui/lists/ScrollViewDelegate.h"
#include "platform/ui/view/View.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ActivityIndicatorView;
class ImageView;
class ScrollView;
class ViewController;
} // namespace ui

class MXPActivityIndicator;
class MXPPageControl;
class ZQCBubbleModel;

// Hears the bubble list: a bubble to preview, or a bubble that needs a
// membership the user lacks. Held weakly.
class ZQCBubbleListViewDelegate {
public:
    virtual ~ZQCBubbleListViewDelegate() = default;
    virtual void doPreviewBubble(const std::optional<std::string>& /*url*/,
                                 const std::optional<std::string>& /*format*/) {}
    virtual void goToMemberStore() {}
};

// The post bubbles the user may choose from: one shared panel, 216 points
// high, that every composer shows in its keyboard's place. It loads the
// offered bubbles page by page, shows their pictures four to a page behind a
// "no bubble" cell, marks the current one, offers a trial or the membership
// for a locked bubble, and sends the choice. The composers hear the outcome
// through kSetBubbleNotification (with the service's ZQCBubbleItemSetData)
// and kGetBubbleNotification (after each load). Main thread.
class ZQCBubbleListView : public ui::View,
                          public ui::ScrollViewDelegate,
                          public ZQCBubbleListItemViewDelegate,
                          public base::Singleton<ZQCBubbleListView> {
public:
    static constexpr const char* kGetBubbleNotification = "GetBubbleNotification";
    static constexpr const char* kSetBubbleNotification = "SetBubbleNotification";
    static constexpr const char* kExpireDateKey = "BubbleExpireDate";
    static constexpr const char* kNoBubble = "0";
    static constexpr double kHeight = 216;
    static constexpr int64_t kDefaultTrialSeconds = 604800;

    using base::Singleton<ZQCBubbleListView>::sharedInstance;
    using base::Singleton<ZQCBubbleListView>::resetForTesting;

    bool isUsingBubble() const { return isUsingBubble_; }
    // Records whether a bubble is in use and, on a change, tells the bars.
    void setIsUsingBubble(bool inUse);

    std::shared_ptr<ZQCBubbleListViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCBubbleListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ui::ViewController> fatherController() const { return fatherController_.lock(); }
    void setFatherController(std::weak_ptr<ui::ViewController> father) { fatherController_ = std::move(father); }
    const std::shared_ptr<ZQCBubbleModel>& bubbleModel() const { return bubbleModel_; }

    // Loads the list afresh from its first page.
    void refresh();
    // A tap (or a reset to "0"): sends the choice, or first offers a trial
    // or the membership for a bubble the user may not use yet.
    void prepareForSetBubble(const std::optional<std::string>& code) override;
    void doSetBubble(const std::optional<std::string>& code) override;
    // Marks the bubble confirmed before the last choice again.
    void restorePreBubble();
    // Moves the mark to the cell of `code`: with the small spinner while
    // the choice is on its way, else the check mark.
    void updateSelectionStatus(const std::optional<std::string>& code, bool isLoading);
    void failToSetBubble();

    // ui::ScrollViewDelegate: the dots follow the pages.
    void didScroll(ui::ScrollView& scrollView) override;
    void changePage();

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<MXPPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<MXPActivityIndicator>& loadingIndicator() const { return loadingIndicator_; }
    const std::shared_ptr<ui::View>& currentBubble() const { return currentBubble_; }
    const std::shared_ptr<ui::ImageView>& currentMark() const { return currentMark_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& currentLoadingIndicator() const {
        return currentLoadingIndicator_;
    }
    // The cells in slot order: "no bubble" first.
    const std::vector<std::shared_ptr<ZQCBubbleListItemView>>& cells() const { return cells_; }
    const std::vector<std::shared_ptr<ZQCBubbleItemData>>& bubbleDataArray() const { return bubbleDataArray_; }
    const std::string& preBubbleCode() const { return preBubbleCode_; }
    int64_t pageLoaded() const { return pageLoaded_; }

    // Where slot `slot` lies in a panel `width` wide: four to a page.
    static ui::Point slotOrigin(size_t slot, double width);
    static long pageCount(size_t bubbles) { return static_cast<long>((bubbles + 4) / 4); }

private:
    friend class base::Singleton<ZQCBubbleListView>;
    static std::shared_ptr<ZQCBubbleListView> makeSharedInstance();
    ZQCBubbleListView();
    void build();
    double panelWidth() const;

    void attachCompletion();
    void handleFetchDataSuccess();
    void handleFetchDataFail();
    void handleListPage();
    void handleChoice();
    bool isNeedRefresh() const;
    void convertBubbleArrayToDic();
    void reloadItems();
    void bringMarksToFront();
    void offerTrial(const std::shared_ptr<ZQCBubbleItemData>& bubble, const std::string& code);
    void offerMembership(const std::shared_ptr<ZQCBubbleItemData>& bubble);
    void confirmChoice(const std::shared_ptr<ZQCBubbleItemSetData>& chosen);

    bool isUsingBubble_ = false;
    int64_t pageLoaded_ = 0;
    std::string preBubbleCode_ = kNoBubble;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<MXPPageControl> pageControl_;
    std::shared_ptr<ZQCBubbleModel> bubbleModel_;
    std::vector<std::shared_ptr<ZQCBubbleItemData>> bubbleDataArray_;
    std::map<std::string, std::shared_ptr<ZQCBubbleItemData>> bubbleDataDic_;
    // The list the cells were last built from.
    std::vector<std::shared_ptr<ZQCBubbleItemData>> builtList_;
    std::vector<std::shared_ptr<ZQCBubbleListItemView>> cells_;
    std::shared_ptr<ui::View> currentBubble_;
    std::shared_ptr<ui::ImageView> currentMark_;
    std::shared_ptr<ui::ActivityIndicatorView> currentLoadingIndicator_;
    std::shared_ptr<MXPActivityIndicator> loadingIndicator_;
    std::shared_ptr<void> skinObserver_;
    std::weak_ptr<ZQCBubbleListViewDelegate> delegate_;
    std::weak_ptr<ui::ViewController> fatherController_;
};
