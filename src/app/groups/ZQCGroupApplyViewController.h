/*
 * Declares the screen for asking to join a group, and the delegate told of its success. Two
 * openers cover the two ways in, and each stores its arguments before pushing the screen. After
 * that, sendApply sends the text and handleMessage deals with the reply.
 */
#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCMessageData;
class ZQCNavigationCustomItem;

namespace base {
class ObserverToken;
}
namespace ui {
class Button;
class ImageView;
class Label;
class LinkLabel;
class NavigationController;
class TextView;
} // namespace ui

// Told when an application to join has been accepted by the server.
class ZQCGroupApplyViewControllerDelegate {
public:
    virtual ~ZQCGroupApplyViewControllerDelegate() = default;
    // Does nothing by default, so a delegate need not override it. It is called before the success
    // notification is posted and before the screen is popped.
    virtual void onApplySent() {}
};

// A short text (at most 30 UTF-16 units, cut between whole characters) sent
// with 103110 to ask a group's managers for a place in it.
class ZQCGroupApplyViewController : public ZQCBaseViewController {
public:
    static constexpr int64_t kApplyCommand = 103110;
    // A reply with this error code makes handleMessage post the login notification besides showing
    // the error.
    static constexpr int64_t kLoginError = 110000;
    // Also the number shown by the counter label.
    static constexpr size_t kMaxUnits = 30;
    static constexpr const char* kApplySuccessNotification = "kZQCGroupApplySeccessNotification";

    // From the group page: the joined and the total number of groups.
    static std::shared_ptr<ZQCGroupApplyViewController>
    pushNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                             const std::optional<std::string>& groupId, const std::optional<std::string>& currentNum,
                             const std::optional<std::string>& maxNum,
                             const std::weak_ptr<ZQCGroupApplyViewControllerDelegate>& delegate);
    // From an invitation card: its text and the inviter.
    static std::shared_ptr<ZQCGroupApplyViewController>
    pushNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                             const std::optional<std::string>& groupId, const std::optional<std::string>& applyInfo,
                             int joinType, const std::optional<std::string>& inviteUserId,
                             const std::weak_ptr<ZQCGroupApplyViewControllerDelegate>& delegate);
    // Gives a screen with no group id, for which sendApply returns without sending.
    static std::shared_ptr<ZQCGroupApplyViewController> create();
    ~ZQCGroupApplyViewController() override;

    const std::optional<std::string>& groupId() const { return groupId_; }
    int joinType() const { return joinType_; }
    // The views behind this and the next accessors are null until viewDidLoad has run.
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::LinkLabel>& hintLabel() const { return hintLabel_; }
    std::shared_ptr<ui::Button> sendButton() const;

    void sendApply();
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

protected:
    // Not public, so that outside code goes through create() and self() has a shared owner to draw
    // on.
    ZQCGroupApplyViewController() = default;

private:
    // Needs a living shared owner, so it must not be called from the constructor or destructor.
    std::shared_ptr<ZQCGroupApplyViewController> self();
    void textChanged();
    void buildHint(double width, double lift);

    std::optional<std::string> groupId_;
    // Both counts are kept as text and turned into numbers in buildHint.
    std::optional<std::string> currentNum_;
    std::optional<std::string> maxNum_;
    std::optional<std::string> presetApplyInfo_;
    // Stays 0 unless the invitation opener sets it.
    int joinType_ = 0;
    std::optional<std::string> inviteUserId_;
    // Weak: the delegate may go away while a request is under way.
    std::weak_ptr<ZQCGroupApplyViewControllerDelegate> delegate_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::LinkLabel> hintLabel_;
    std::shared_ptr<ZQCNavigationCustomItem> sendItem_;
    // Kept in a field so that the registration's token lives as long as the screen.
    std::shared_ptr<base::ObserverToken> textToken_;
};
