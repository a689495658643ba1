#pragma once

#include "app/uifoundation/ZQCTableView.h"

#include <memory>

class ZQCEmotionPromptView;

// The hits table of the in-forum search, on the page of the chosen sort
// inside the paged view, with its own "没有相关结果" prompt.
class ZQCFrsSearchPageView : public ZQCTableView {
public:
    static std::shared_ptr<ZQCFrsSearchPageView> create(const ui::Rect& frame, ui::TableViewStyle style);

    // Moves the table onto the page of sort `index`.
    void changeXoffset(long index);
    void showEmotionView();
    void clearEmotionView();

    const std::shared_ptr<ZQCEmotionPromptView>& emotionPromptView() const { return emotionPromptView_; }

protected:
    using ZQCTableView::ZQCTableView;

private:
    void setupEmotionView();

    std::shared_ptr<ZQCEmotionPromptView> emotionPromptView_;
};
