#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The thread page's more menu panel: store, share, jump to a page, report
// and reverse order, each a picture over its caption. The owner adds the
// buttons' actions.
class ZQCMoreOptionsView : public ui::View {
public:
    static constexpr double kHeight = 168;

    static std::shared_ptr<ZQCMoreOptionsView> create(const ui::Rect& frame);

    const std::shared_ptr<ui::Button>& favBtn() const { return favBtn_; }
    const std::shared_ptr<ui::Button>& shareBtn() const { return shareBtn_; }
    const std::shared_ptr<ui::Button>& goToPageBtn() const { return goToPageBtn_; }
    const std::shared_ptr<ui::Button>& accusationBtn() const { return accusationBtn_; }
    const std::shared_ptr<ui::Button>& descendBtn() const { return descendBtn_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }

    bool isDescendScan() const { return isDescendScan_; }
    // The reverse button shows the descending picture.
    void setIsDescendScan(bool descend);
    bool isFavorited() const { return isFavorited_; }
    // The store button shows the stored picture.
    void setIsFavorited(bool favorited);

protected:
    using View::View;

private:
    void build();
    std::shared_ptr<ui::Button> addButton(const char* imageKey, ui::Point origin, const char* caption, double captionY,
                                          double captionWidth = 30, double captionShift = 0);

    std::shared_ptr<ui::Button> favBtn_;
    std::shared_ptr<ui::Button> shareBtn_;
    std::shared_ptr<ui::Button> goToPageBtn_;
    std::shared_ptr<ui::Button> accusationBtn_;
    std::shared_ptr<ui::Button> descendBtn_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    bool isDescendScan_ = false;
    bool isFavorited_ = false;
};
