#pragma once

#include "app/cells/ZQCCellTopView.h"

#include <memory>

class ZQCLBSLocationView;
class ZQCLocationItem;

// The author line of a forum-page thread row: the portrait at (12, 12), the
// time 3 pt under the name, " | " and the thread's place after the time, and
// a name kept clear of the counts at the row's right. 47 pt high.
class ZQCFrsCellTopView : public ZQCCellTopView {
public:
    static constexpr double kHeight = 47;

    static std::shared_ptr<ZQCFrsCellTopView> create(const ui::Rect& frame = {});
    static double cellTopViewHeight(const ZQCPBTopViewItem*) { return kHeight; }

    // Made on first use.
    const std::shared_ptr<ZQCLBSLocationView>& lbsLocationView() const { return lbsLocationView_; }

    void bindData(const std::shared_ptr<ZQCPBTopViewItem>& item, int64_t portraitWidth) override;
    // Shows " | <name>" after the time; hides the line for no place or an
    // empty name.
    void bindLBSLocationData(const std::shared_ptr<ZQCLocationItem>& location);
    // Narrows the name so that it ends 5 pt before `maxX`.
    void adjustNameLabelWithMaxWidth(double maxX);

protected:
    using ZQCCellTopView::ZQCCellTopView;

private:
    std::shared_ptr<ZQCLBSLocationView> lbsLocationView_;
};
