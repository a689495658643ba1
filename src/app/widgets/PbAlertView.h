#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

class PbAlertViewDelegate {
public:
    virtual ~PbAlertViewDelegate() = default;
    // Type 1 (delete) or 2 (ban) for OK, 3 for a cancel; the ban length in
    // days (0 when none was chosen) and the caller's data.
    virtual void okBtnClick(int32_t /*type*/, int32_t /*banTag*/, const std::shared_ptr<base::Dictionary>& /*data*/) {}
};

// A forum manager's confirmation over the whole screen: delete a post (type
// 1) or ban its author for a chosen number of days (type 2). Any choice
// closes the whole view, so nothing invisible stays behind taking touches.
class PbAlertView : public ui::View {
public:
    static constexpr int32_t kDeleteType = 1;
    static constexpr int32_t kBanType = 2;
    static constexpr int32_t kCancelType = 3;
    static constexpr long kQuestionTag = 10000;
    static constexpr double kPanelWidth = 288;

    static std::shared_ptr<PbAlertView> create(int32_t type, std::weak_ptr<PbAlertViewDelegate> delegate,
                                               std::shared_ptr<base::Dictionary> data, bool fromFloor = false,
                                               bool isDeletePB = false);

    const std::shared_ptr<ui::View>& alertView() const { return alertView_; }
    const std::shared_ptr<ui::Button>& okBtn() const { return okBtn_; }
    const std::shared_ptr<ui::Button>& cancleBtn() const { return cancleBtn_; }
    const std::vector<std::shared_ptr<ui::Button>>& dateButtons() const { return dateButtons_; }
    int32_t selectTag() const { return selectTag_; }
    // Replaces the delete question; the ban dialog has none.
    void setThemeString(const std::string& text);

    void okBtnPressed();
    void cancleBtnPressed();
    void dateSelect(const std::shared_ptr<ui::Button>& button);
    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;

protected:
    explicit PbAlertView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void loadAlertView();
    std::shared_ptr<ui::Label> addLabel(const std::string& text, double y, bool centred);
    void close(int32_t type);

    int32_t alertType_ = 0;
    std::weak_ptr<PbAlertViewDelegate> deleage_;
    std::shared_ptr<base::Dictionary> dataModel_;
    bool isSmallManager_ = false;
    bool fromFloor_ = false;
    bool isDeletePB_ = false;
    int32_t selectTag_ = 0;
    std::shared_ptr<ui::View> alertView_;
    std::shared_ptr<ui::Button> okBtn_;
    std::shared_ptr<ui::Button> cancleBtn_;
    std::vector<std::shared_ptr<ui::Button>> dateButtons_;
};
