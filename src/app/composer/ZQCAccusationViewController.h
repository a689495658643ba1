#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

class MXPMessageManager;
class ZQCAccusationModel;

namespace ui {
class Button;
class NavigationController;
class View;
} // namespace ui

// The report screen of a post: what is reported, four reasons and the
// submit button. A successful report is confirmed, closes a grid code panel
// still open and pops the screen; a code the server asks for is answered
// through the verification screens, whose outcome reaches the model.
class ZQCAccusationViewController : public ZQCBaseViewController {
public:
    static constexpr const char* kSendReplayFinishNotification = "kZQCSendReplayFinishNotification";
    static constexpr const char* kSuccessText = "提交成功\n\n我们将通过电脑版Zequa的【通知】告知您处理结果。";

    // The open command 3000033.
    static void registerTasks(MXPMessageManager& bus);
    static std::shared_ptr<ZQCAccusationViewController>
    pushAccusationViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                 std::shared_ptr<base::Dictionary> paramDic);
    ~ZQCAccusationViewController() override;

    // The complaint type sent for a reason button's tag (1 to 4); 0 for none.
    static uint64_t complaintTypeOfTag(long tag);

    void clickTypeButton(ui::Button& button);
    void clickCommitButton();
    // The form the submit button sends.
    std::shared_ptr<base::Dictionary> reportForm() const;

    const std::shared_ptr<base::Dictionary>& paramDic() const { return paramDic_; }
    uint64_t reportType() const { return reportType_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::View>& selectView() const { return selectView_; }
    const std::vector<std::shared_ptr<ui::Button>>& reasonButtons() const { return reasonButtons_; }
    const std::shared_ptr<ui::Button>& commitBtn() const { return commitBtn_; }
    const std::shared_ptr<ZQCAccusationModel>& reportModel() const { return reportModel_; }

    void viewDidLoad() override;

protected:
    ZQCAccusationViewController() = default;

private:
    void setupTitleView();
    void setupSelectView();
    void setupCommitView();
    void setupModel();
    void reportEnded();

    std::shared_ptr<base::Dictionary> paramDic_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::View> selectView_;
    std::vector<std::shared_ptr<ui::Button>> reasonButtons_;
    uint64_t reportType_ = 0;
    std::shared_ptr<ui::Button> commitBtn_;
    std::shared_ptr<ZQCAccusationModel> reportModel_;
};
