#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCFrsGameView;
class ZQCFrsGroupView;
class ZQCFrsHeaderController;
class ZQCFrsNewInfoView;
class ZQCFrsTicketView;
class ZQCFrsTopCodeView;
class ZQCStarActivityView;

// The optional entries under the older forum page's header, stacked in a
// fixed order with a divider between neighbours: top code, news, groups
// (not for visitors), game, ticket and star activities. Rows come with the
// first data that carries their key and go when it is missing; the groups
// row stays. Main thread.
class ZQCFrsHeaderExtensionView : public ui::View {
public:

    static std::shared_ptr<ZQCFrsHeaderExtensionView> create(const ui::Rect& frame);

    // The forum page that hears the group and ticket taps.
    void setController(std::weak_ptr<ZQCFrsHeaderController> controller) { controller_ = std::move(controller); }
    // Keys "topcode", "newsInfo", "group", "hasGame", "gameName", "ticket",
    // "baName" and "starActivities"; sets the block's height.
    void bindData(const std::shared_ptr<base::Dictionary>& data);
    double heightOfView() const { return frame().height(); }
    void showBottomLine();
    void touchEndGroupView();
    void touchEndTicketView();
    void layoutSubviews() override;

    const std::shared_ptr<ZQCFrsGroupView>& groupView() const { return groupView_; }
    const std::shared_ptr<ZQCFrsGameView>& gameView() const { return gameView_; }
    const std::shared_ptr<ZQCFrsTicketView>& ticketView() const { return ticketView_; }
    const std::shared_ptr<ZQCStarActivityView>& starActivityView() const { return starActivityView_; }
    const std::shared_ptr<ZQCFrsTopCodeView>& topCodeView() const { return topCodeView_; }
    const std::shared_ptr<ZQCFrsNewInfoView>& infoView() const { return infoView_; }
    const std::vector<std::shared_ptr<ui::View>>& lineArray() const { return lineArray_; }
    const std::optional<std::string>& ticketAccessedKey() const { return ticketAccessedKey_; }
    const std::optional<std::string>& ticketTimeKey() const { return ticketTimeKey_; }

protected:
    using ui::View::View;

private:
    void loadView();
    void addLine(double y);
    void removeLines();
    void placeRow(ui::View& row, double height, double& y, bool& placed);
    void openStarActivity(int64_t index, const std::shared_ptr<base::Array>& activities);

    std::weak_ptr<ZQCFrsHeaderController> controller_;
    std::shared_ptr<ZQCFrsGroupView> groupView_;
    std::shared_ptr<ZQCFrsGameView> gameView_;
    std::shared_ptr<ZQCFrsTicketView> ticketView_;
    std::shared_ptr<ZQCStarActivityView> starActivityView_;
    std::optional<std::string> ticketAccessedKey_;
    std::optional<std::string> ticketTimeKey_;
    std::optional<std::string> ticketForum_;
    std::shared_ptr<ZQCFrsTopCodeView> topCodeView_;
    std::shared_ptr<ZQCFrsNewInfoView> infoView_;
    std::vector<std::shared_ptr<ui::View>> lineArray_;
};
