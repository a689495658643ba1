#pragma once

#include "platform/ui/controls/Control.h"

#include <memory>

class ZQCPBNewsInfoItem;

namespace base {
class Object;
}

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The news line of a thread page's top view: an icon and a one-line
// summary. A tap posts kDidSelectNotification, which the thread page answers
// by opening the news link. Re-bound on reuse; keeps its last item.
class ZQCPBNewsInfoView final : public ui::Control {
public:
    // Object: the view; user info: the item under kItemKey (empty without
    // a bound item).
    static constexpr const char* kDidSelectNotification = "kPBNewsInfoDidSelect";
    static constexpr const char* kItemKey = "kPBNewsInfoItemKey";
    static constexpr const char* kDefaultSummary = "新闻资讯在这里有好多精彩内容的哦！";

    static std::shared_ptr<ZQCPBNewsInfoView> create(const ui::Rect& frame);

    // Anything but a news item is ignored; an empty summary keeps the text.
    void bindData(const std::shared_ptr<base::Object>& object);
    void onClick();

    const std::shared_ptr<ZQCPBNewsInfoItem>& newsInfoItem() const { return newsInfoItem_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& summaryLabel() const { return summaryLabel_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

private:
    using ui::Control::Control;
    void setupViews();

    std::shared_ptr<ZQCPBNewsInfoItem> newsInfoItem_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> summaryLabel_;
    std::shared_ptr<ui::View> bottomLine_;
};
