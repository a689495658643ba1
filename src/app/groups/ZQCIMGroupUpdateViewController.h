/*
 * Declares the screen that joins one editor view with one request object. Callers open it with
 * pushNavigationController, which sets the type, the id and the text before the view loads. The
 * message center answers through handleMessage and the save question through the alert delegate,
 * and both paths lead back into the private commit methods.
 */
#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/ui/controls/AlertView.h"

#include <memory>
#include <optional>
#include <string>

class ZQCIMGroupUpdateBaseView;
class ZQCIMGroupUpdtaReqData;
class ZQCMessageData;

namespace ui {
class NavigationController;
}

// A manager edits the group's name (type 0) or introduction (type 1) and
// saves it with 103102; a saved change is announced and written to the
// group's conversation row.
class ZQCIMGroupUpdateViewController : public ZQCSlideBackViewController, public ui::AlertViewDelegate {
public:
    static constexpr int kUpdateName = 0;
    static constexpr int kUpdateIntro = 1;
    static constexpr int64_t kUpdateCommand = 103102;
    static constexpr int64_t kUpdateModelID = 1006;
    static constexpr const char* kNameNotification = "ZQCIMGroupUpdateNameNotification";
    static constexpr const char* kIntroNotification = "ZQCIMGroupUpdateIntroNotification";
    static constexpr const char* kGroupListChangedNotification = "kZQCIMGroupListChangedNotification";
    // In UTF-16 units, the measure that the introduction editor uses for its upper limit.
    static constexpr size_t kMinIntroUnits = 15;

    static std::shared_ptr<ZQCIMGroupUpdateViewController>
    pushNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, int updateType,
                             const std::string& groupId, const std::optional<std::string>& content);
    static std::shared_ptr<ZQCIMGroupUpdateViewController> create();
    ~ZQCIMGroupUpdateViewController() override;

    int updateType() const { return updateType_; }
    const std::shared_ptr<ZQCIMGroupUpdtaReqData>& reqData() const { return reqData_; }
    const std::shared_ptr<ZQCIMGroupUpdateBaseView>& curView() const { return curView_; }
    const std::string& originalContent() const { return originalContent_; }
    bool isEditing() const { return bEditing_; }

    // Replaces the stored text, and the editor's too if it is already built. The type must be set
    // before.
    void setReqContent(const std::optional<std::string>& content);
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    // The back button and the save button.
    void onNaviLeftBtnEvt();
    void doCommit();
    // True for a text that differs from the stored one, and from the sending of a request until
    // its success.
    bool isNeedSaveWhenBack();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

protected:
    ZQCIMGroupUpdateViewController();

private:
    // Needs a shared_ptr that already owns the screen, so it is no use in the constructor or
    // destructor.
    std::shared_ptr<ZQCIMGroupUpdateViewController> self();
    void switchView();
    // Shows the toast of a refused text; false then.
    bool checkContentValid(const std::string& content);
    void commitGroupUpdateReq();
    // Takes null for a request that was never sent.
    void doCommitResult(const std::shared_ptr<ZQCMessageData>& message);
    // Any type but the introduction reads the name.
    const std::optional<std::string>& storedContent() const;

    int updateType_ = kUpdateName;
    // Made in the constructor and not replaced afterwards; its contents change.
    std::shared_ptr<ZQCIMGroupUpdtaReqData> reqData_;
    // Null until viewDidLoad, and after it for a type without an editor.
    std::shared_ptr<ZQCIMGroupUpdateBaseView> curView_;
    std::string originalContent_;
    bool bEditing_ = false;
};
