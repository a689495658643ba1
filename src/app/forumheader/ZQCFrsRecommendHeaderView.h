#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <memory>

class ZQCFrsRecommendHeaderSubView;
class ZQCFrsRecommendHeaderTitle;
class ZQCRecommendHeaderViewDelegate;

// The forums offered after a like, under the forum header: a title row
// ("你可能还想关注", a tap offers to dismiss the block) and up to two forum
// rows. It only shows and reports; the owner follows, opens and edits the
// list. 0 high without forums, 100 with one, 160 with two or more.
class ZQCFrsRecommendHeaderView : public ui::View {
public:
    static constexpr double kTitleHeight = 40;
    static constexpr double kRowHeight = 60;

    static std::shared_ptr<ZQCFrsRecommendHeaderView> create(const ui::Rect& frame,
                                                             std::weak_ptr<ZQCRecommendHeaderViewDelegate> delegate);

    // The list of ZQCRecommendItem (the header's own list); lays the rows out.
    void setRecommentDataAndLayoutWithData(std::shared_ptr<base::Array> data);
    void layoutOutSubViews();
    void hiddenTheRecommendHeaderView();

    const std::shared_ptr<base::Array>& recommentData() const { return recommentData_; }
    const std::shared_ptr<ZQCFrsRecommendHeaderTitle>& titleView() const { return titleView_; }
    const std::shared_ptr<ZQCFrsRecommendHeaderSubView>& firstFloor() const { return firstFloor_; }
    const std::shared_ptr<ZQCFrsRecommendHeaderSubView>& secondFloor() const { return secondFloor_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

protected:
    using ui::View::View;

private:
    void setupUI();

    std::weak_ptr<ZQCRecommendHeaderViewDelegate> recommendDelegate_;
    std::shared_ptr<ZQCFrsRecommendHeaderTitle> titleView_;
    std::shared_ptr<ZQCFrsRecommendHeaderSubView> firstFloor_;
    std::shared_ptr<ZQCFrsRecommendHeaderSubView> secondFloor_;
    std::shared_ptr<ui::View> bottomLine_;
    std::shared_ptr<base::Array> recommentData_;
};
