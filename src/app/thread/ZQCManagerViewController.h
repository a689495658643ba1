#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPMessageManager;
class ZQCManagerViewModel;

namespace ui {
class Button;
class Label;
class NavigationController;
class ScrollView;
class View;
} // namespace ui

// The forum managers' ban page: the user's name, ban lengths (one for an
// assistant manager, three for a full one) and the forum's ban reasons; the
// "封禁" button sends the ban once a length and a reason are chosen. Opened
// only by bus command 3000027. Main thread.
class ZQCManagerViewController : public ZQCSlideBackViewController {
public:
    static constexpr const char* kTitle = "选择封禁原因";
    static constexpr const char* kBanSucceeded = "封禁成功";
    static constexpr const char* kBanFailed = "封禁失败";
    // An assistant manager bans for one day only.
    static constexpr int64_t kAssistantManagerType = 2;
    static constexpr long kFirstDayTag = 1000;
    // Seconds between the success toast and leaving the page.
    static constexpr double kPopDelay = 1;

    static void registerTasks(MXPMessageManager& bus);
    // Copies "userId", "forumName", "forumId", "tId" and "pId" of the info.
    static std::shared_ptr<ZQCManagerViewController>
    pushManagerViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                              const std::shared_ptr<base::Dictionary>& info, int64_t managerType);
    ~ZQCManagerViewController() override;

    // The shown name of the user to ban (the info calls it "userId").
    const std::optional<std::string>& userId() const { return userId_; }
    const std::optional<std::string>& fName() const { return fName_; }
    const std::optional<std::string>& forumId() const { return forumId_; }
    const std::optional<std::string>& tid() const { return tid_; }
    const std::optional<std::string>& pid() const { return pid_; }
    int64_t managerType() const { return managerType_; }
    const std::optional<std::string>& prisonDay() const { return prisonDay_; }
    const std::optional<std::string>& prisonReason() const { return prisonReason_; }
    const std::shared_ptr<ZQCManagerViewModel>& managerModel() const { return managerModel_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Label>& userLabel() const { return userLabel_; }
    const std::shared_ptr<ui::Button>& rightItemButton() const { return rightItemButton_; }

    void viewDidLoad() override;
    void setUpNavi();
    void setUpManagerViewModel();
    void setUpSubviews(const std::vector<std::string>& reasons);
    void selectDay(ui::Button& button);
    // The check button or the text of a reason row.
    void selectReason(ui::View& sender);
    void doCommit();
    void commitComplete(bool success);
    void onBack();

    // The height of a reason row whose text needs `textHeight` points.
    static double reasonRowHeight(double textHeight);

protected:
    ZQCManagerViewController() = default;

private:
    void onModelAnswer();
    void enableCommitWhenChosen();

    std::optional<std::string> userId_;
    std::optional<std::string> fName_;
    std::optional<std::string> forumId_;
    std::optional<std::string> tid_;
    std::optional<std::string> pid_;
    int64_t managerType_ = 0;
    std::optional<std::string> prisonDay_;
    std::optional<std::string> prisonReason_;
    std::shared_ptr<ZQCManagerViewModel> managerModel_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Label> userLabel_;
    std::shared_ptr<ui::Button> rightItemButton_;
    size_t reasonCount_ = 0;
};
