#pragma once

#include "app/cells/ZQCFrsCell.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZQCActivityInfoView;

namespace ui {
class Button;
}

inline constexpr const char* LotteryNowStr = "立即抽奖";
inline constexpr const char* ShowPicNowStr = "我要晒图";

// The thread row of a lottery or photo-show activity: the thread cell with
// the activity's badge over the start of its title (twelve spaces keep that
// room) and, under the content, a button that opens the activity's page.
// Other activity types keep the row's extra height but show neither.
class ZQCFrsActivityCell : public ZQCFrsCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsActivityCell)

public:
    static constexpr const char* kReuseIdentifier = "ActivityCell";
    static constexpr double kButtonHeight = 44;
    static constexpr const char* kTitlePrefix = "            ";

    static std::shared_ptr<ZQCFrsActivityCell> create(const std::string& reuseIdentifier = kReuseIdentifier);
    // The thread row's height, plus the button's for an activity thread
    // with an activity entry; 0 for anything but a thread.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    // The lottery and photo-show titles get the badge's room; idempotent.
    static void applyTitlePrefix(ZQCFrsDataItem& thread);

    const std::shared_ptr<ZQCActivityInfoView>& activityInfoView() const { return activityInfoView_; }
    const std::shared_ptr<ui::Button>& activityButton() const { return activityButton_; }

    void setObject(const std::shared_ptr<base::Object>& object) override;
    void onActivityButtonPressed();

protected:
    using ZQCFrsCell::ZQCFrsCell;
    void setupUI() override;

private:
    void hideActivity();

    std::shared_ptr<ZQCActivityInfoView> activityInfoView_;
    std::shared_ptr<ui::Button> activityButton_;
    std::function<void()> activityBlock_;
};
