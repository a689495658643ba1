/*
 * Declares the page that edits a shared item and posts it to a forum. The forum chooser creates
 * it, gives it a copy of the share parameters with the chosen forum under "fname", and only then
 * pushes it. The controller itself implements the delegate interfaces of the send view, the prefix
 * panel, the scroll view and the alert, so their events arrive in one object that also holds the
 * keyboard and result state.
 */
#pragma once

#include "app/shareforum/ZQCPrefixSelectionView.h"
#include "app/shareforum/ZQCShareSendView.h"
#include "app/uifoundation/ZQCBaseViewController.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/lists/ScrollViewDelegate.h"

#include <memory>
#include <optional>
#include <string>

// This header names these types only in references and shared_ptr, so declarations are enough.
// Code that calls into the objects must include their full definitions.
class MXPServerAPI;
class ZQCPostPrefixModel;
class ZQCServerAPI;
class ZQCShareCardView;

namespace ui {
class Button;
class Label;
class ScrollView;
} // namespace ui

// "分享到Zequa": content another application shared becomes a new thread of
// one forum. The card previews what was shared, the send view takes the
// title (with the forum's prefix when it has prefixes) and the text, and
// "发贴" posts it as "/c/c/thread/sdkshare". The forum it goes to stays in
// view; nothing is posted but on the user's tap.
class ZQCShareToForumEditViewController final : public ZQCBaseViewController,
                                                public ZQCShareSendViewDelegate,
                                                public ZQCPrefixSelectionViewDelegate,
                                                public ui::ScrollViewDelegate,
                                                public ui::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "分享到Zequa";
    static constexpr const char* kApiPath = "/c/c/thread/sdkshare";
    static constexpr const char* kShareSuccessNotification = "kZQCShareSuccessNotification";
    static constexpr const char* kSendReplayFinishNotification = "kZQCSendReplayFinishNotification";
    static constexpr const char* kShareKeySettingKey = "shareKey";
    static constexpr double kPrefixPanelHeight = 254;
    static constexpr double kAlertDelay = 0.5;
    static constexpr double kScrollDuration = 0.5;

    // The constructor is protected and the class final, so outside code gets an instance only
    // here, already owned by a shared_ptr.
    static std::shared_ptr<ZQCShareToForumEditViewController> create();
    ~ZQCShareToForumEditViewController() override;

    // The share parameters; set before the view loads.
    std::shared_ptr<base::Dictionary> param;

    // These accessors return references to the controller's own shared_ptr members without
    // touching the reference count. Each pointer starts out null, so check it before use, and copy
    // it when the object must outlive the controller.
    const std::shared_ptr<ui::ScrollView>& pullUpScrollView() const { return pullUpScrollView_; }
    const std::shared_ptr<ZQCShareCardView>& shareCardView() const { return shareCardView_; }
    const std::shared_ptr<ZQCShareSendView>& shareSendView() const { return shareSendView_; }
    const std::shared_ptr<ZQCPrefixSelectionView>& prefixSelectionView() const { return prefixSelectionView_; }
    const std::shared_ptr<ZQCPostPrefixModel>& postPrefixModel() const { return postPrefixModel_; }
    const std::shared_ptr<ZQCServerAPI>& serverAPI() const { return serverAPI_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::Label>& forumLabel() const { return forumLabel_; }
    const std::shared_ptr<ui::AlertView>& resultAlert() const { return resultAlert_; }
    bool isKeyboardShowing() const { return isKeyboardShowing_; }
    bool isCardEffective() const { return isCardEffective_; }
    double keyboardHeight() const { return keyboardHeight_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void disMissButtonPressed();
    void sendButtonPressed();
    bool backToSourceApp();
    void handleServerAPI(MXPServerAPI& api);

    // ZQCShareSendViewDelegate
    void prefixViewTouch(ZQCSendThreadPrefixView& prefixView) override;
    void sendViewShouldBeHeight(double height) override;
    void titleFieldStartEdit(ui::TextField& field) override;
    void contentTextViewStartEdit(ui::TextView& view) override;
    void titleFieldTextChange(ui::TextField& field) override;
    // ZQCPrefixSelectionViewDelegate
    void prefixSelectionViewSelectedText(ZQCPrefixSelectionView& view, const std::string& text) override;
    // ui::ScrollViewDelegate
    void willBeginDragging(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    // ui::AlertViewDelegate
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

protected:
    ZQCShareToForumEditViewController() = default;

private:
    // Only declared here: sendShareContent takes it by const reference, which an incomplete type
    // allows, so its fields can change without recompiling the users of this header.
    struct ShareForm;

    void layoutUI();
    void loadPostPrefixModel();
    void onPrefixLoaded();
    void setKeyboardHeight(double height);
    void moveScrollViewUp(bool toEnd);
    void moveScrollViewBack();
    void observeKeyboard();
    void sendShareContent(const ShareForm& form);
    void showResultAlert(const char* title, const char* again);
    // An empty optional is distinct from an empty string, so callers must test the result before
    // reading it.
    std::optional<std::string> paramText(const char* key) const;

    std::shared_ptr<ui::ScrollView> pullUpScrollView_;
    std::shared_ptr<ZQCShareCardView> shareCardView_;
    std::shared_ptr<ZQCShareSendView> shareSendView_;
    std::shared_ptr<ZQCPrefixSelectionView> prefixSelectionView_;
    std::shared_ptr<ZQCPostPrefixModel> postPrefixModel_;
    std::shared_ptr<ZQCServerAPI> serverAPI_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::Label> forumLabel_;
    std::shared_ptr<ui::AlertView> resultAlert_;
    bool resultWasSuccess_ = false;
    bool isKeyboardShowing_ = false;
    bool isCardEffective_ = false;
    double keyboardHeight_ = 0;
    // A shared_ptr<void> keeps the deleter it was created with, so dropping the last reference
    // still runs the right cleanup although the type is hidden. As the last member it is destroyed
    // first, while the views and state declared above it still exist.
    std::shared_ptr<void> keyboardObserver_;
};
