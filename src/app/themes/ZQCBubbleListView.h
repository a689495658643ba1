#pragma once

#include "platform/base/Singleton.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

// What the list posts with kSetBubbleNotification once a bubble was set.
struct ZQCBubbleItemSetData {
    std::optional<std::string> bubbleUrl;
    std::optional<std::string> bubbleFormat;
};

// Hears the bubble list: a bubble to preview, or a bubble that needs a
// membership the user lacks. Held weakly.
class ZQCBubbleListViewDelegate {
public:
    virtual ~ZQCBubbleListViewDelegate() = default;
    virtual void doPreviewBubble(const std::optional<std::string>& /*url*/,
                                 const std::optional<std::string>& /*format*/) {}
    virtual void goToMemberStore() {}
};

// The post bubbles the user may post with: one shared list (a panel 216
// points high) for every composer, which each composer shows in its tool
// panel's place. So far it knows only whether a bubble is chosen; a change
// posts kSetBubbleNotification and composers update their bubble marks; a
// refresh posts kGetBubbleNotification. Main thread.
class ZQCBubbleListView : public ui::View, public base::Singleton<ZQCBubbleListView> {
public:
    static constexpr const char* kGetBubbleNotification = "GetBubbleNotification";
    static constexpr const char* kSetBubbleNotification = "SetBubbleNotification";
    static constexpr double kHeight = 216;

    using base::Singleton<ZQCBubbleListView>::sharedInstance;

    bool isUsingBubble() const { return isUsingBubble_; }
    void setIsUsingBubble(bool inUse);

    std::shared_ptr<ZQCBubbleListViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCBubbleListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ui::ViewController> fatherController() const { return fatherController_.lock(); }
    void setFatherController(std::weak_ptr<ui::ViewController> father) { fatherController_ = std::move(father); }

    // Tells the composers which bubble is in use.
    void refresh();
    // Puts the choice back to the bubble in use before a refused one was
    // tried; the list tries no bubble of its own yet, so the one in use stays.
    void restorePreBubble() {}

private:
    friend class base::Singleton<ZQCBubbleListView>;
    static std::shared_ptr<ZQCBubbleListView> makeSharedInstance();
    ZQCBubbleListView() : ui::View(ui::Rect{0, 0, 320, kHeight}) {}

    bool isUsingBubble_ = false;
    std::weak_ptr<ZQCBubbleListViewDelegate> delegate_;
    std::weak_ptr<ui::ViewController> fatherController_;
};
