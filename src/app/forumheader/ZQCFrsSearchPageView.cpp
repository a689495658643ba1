/*
 * Provides the table that lists search hits, with a prompt laid inside it for an empty result. The
 * create method makes the table and its hidden prompt together; afterwards the owner moves the
 * table sideways to the page of the chosen sort and shows or hides the prompt.
 */
#include "app/forumheader/ZQCFrsSearchPageView.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/utils/ZQCScreenSize.h"

std::shared_ptr<ZQCFrsSearchPageView> ZQCFrsSearchPageView::create(const ui::Rect& frame, ui::TableViewStyle style) {
    auto table = std::shared_ptr<ZQCFrsSearchPageView>(new ZQCFrsSearchPageView(frame, style));
    // The table is its own platform delegate. This needs a shared pointer to it, so it is done
    // here and not in the constructor.
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(table));
    table->setBackgroundColor(ui::Color::clear());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setIsNeedPullUpToRefreshAction(true);
    table->setupEmotionView();
    return table;
}

void ZQCFrsSearchPageView::setupEmotionView() {
    emotionPromptView_ = ZQCEmotionPromptView::create();
    emotionPromptView_->setFrame({0, -60, static_cast<double>(ZQCScreenWidth()), static_cast<double>(ZQCScreenHeight())});
    emotionPromptView_->setBackgroundColor(ui::Color::clear());
    emotionPromptView_->setEmotionPromptStyle(2);
    emotionPromptView_->setEmotionPromptImage(ZQCSkinImage::imageForKey("emotion05"));
    emotionPromptView_->setHintTitleText(std::string("没有相关结果"));
    emotionPromptView_->setHidden(true);
    addSubview(emotionPromptView_);
}

// Only x changes: on a screen 375 wide, index 2 puts the table at 750.
void ZQCFrsSearchPageView::changeXoffset(long index) {
    auto own = frame();
    own.origin.x = static_cast<double>(index) * static_cast<double>(ZQCScreenWidth());
    setFrame(own);
}

void ZQCFrsSearchPageView::showEmotionView() {
    emotionPromptView_->setHidden(false);
}

void ZQCFrsSearchPageView::clearEmotionView() {
    emotionPromptView_->setHidden(true);
}
