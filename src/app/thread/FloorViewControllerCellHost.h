#pragma once

#include "app/thread/ZQCPBCellHost.h"

#include <memory>

class FloorViewController;

// The floor page as the post cell at its head sees it: links, the reply
// box, the first load and moderation go to the page, whose own moderation
// controller acts also when no thread page stands behind it. Holds the page
// weakly.
class FloorViewControllerCellHost final : public ZQCPBCellHost {
public:
    static std::shared_ptr<FloorViewControllerCellHost> create(std::weak_ptr<FloorViewController> page);

    std::shared_ptr<ui::ViewController> hostViewController() const override;
    void clickUrlWithUrl(const std::optional<std::string>& url) override;
    void showReplyBox(const ZQCPBReplyRequest& request) override;
    bool hasFloorList() const override;
    void doRequest() override;
    std::optional<std::string> replyInputText() const override;
    std::shared_ptr<ZQCPBCellItem> itemFromPb() const override;
    bool moderate(const ZQCPBModerationRequest& request) override;

private:
    explicit FloorViewControllerCellHost(std::weak_ptr<FloorViewController> page) : page_(std::move(page)) {}

    std::weak_ptr<FloorViewController> page_;
};
