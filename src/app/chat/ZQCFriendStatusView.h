#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/ui/view/View.h"

#include <memory>

class ZQCNewFriendItem;

namespace ui {
class Button;
class Label;
} // namespace ui

// Who hears the bar's one button.
class ZQCFriendStatusDelegate {
public:
    virtual ~ZQCFriendStatusDelegate() = default;
    virtual void friendOperate() = 0;
};

// The bar at the top of a private chat with someone who is not yet a
// friend: the friendship state in two lines and one button (accept the
// peer's request, or ask to become friends), or a waiting mark while the
// peer has not answered the account's own request. Main thread.
class ZQCFriendStatusView final : public ui::View {
public:
    static constexpr double kHeight = 46;

    // The bar at (0, 0, screen width, 46).
    static std::shared_ptr<ZQCFriendStatusView> create();

    std::shared_ptr<ZQCFriendStatusDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCFriendStatusDelegate> delegate) { delegate_ = std::move(delegate); }

    // The texts of the record's state: "1" the peer asked, "3" the account
    // waits; anything else, or no record, the default.
    void updateFriendStatus(const std::shared_ptr<base::Object>& record);
    void friendStatusDefault();
    void tapOperate();

    const std::shared_ptr<ui::Label>& askLabel() const { return askLabel_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ui::Button>& operateBtn() const { return operateBtn_; }
    const std::shared_ptr<ui::Label>& waitingLabel() const { return waitingLabel_; }

private:
    ZQCFriendStatusView();
    void setupSubviews();
    // The top line at `top`, the second line under it.
    void setAskText(const std::string& text, double top);

    std::weak_ptr<ZQCFriendStatusDelegate> delegate_;
    std::shared_ptr<ui::Label> askLabel_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::Button> operateBtn_;
    std::shared_ptr<ui::Label> waitingLabel_;
};
