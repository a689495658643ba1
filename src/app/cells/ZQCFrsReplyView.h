#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The reply count of a forum-page thread row: a speech mark and the count
// ("1.2w" from 10,000 on), hidden without replies. Main thread.
class ZQCFrsReplyView : public ui::View {
public:
    static constexpr double kIconSide = 16;
    static constexpr double kLabelLeft = 21;

    static std::shared_ptr<ZQCFrsReplyView> create(const ui::Rect& frame = {});

    int64_t replyCount() const { return replyCount_; }
    const std::shared_ptr<ui::Button>& replyButton() const { return replyButton_; }
    const std::shared_ptr<ui::ImageView>& replyIcon() const { return replyIcon_; }
    const std::shared_ptr<ui::Label>& replyBtnLabel() const { return replyBtnLabel_; }

    // Takes the number under "kFavorCountKey"; anything else hides the view.
    void bindData(const base::Value& data);
    std::string replyButtonTitle() const;

protected:
    using ui::View::View;

private:
    void setupUI();

    int64_t replyCount_ = 0;
    std::shared_ptr<ui::Button> replyButton_;
    std::shared_ptr<ui::ImageView> replyIcon_;
    std::shared_ptr<ui::Label> replyBtnLabel_;
};
