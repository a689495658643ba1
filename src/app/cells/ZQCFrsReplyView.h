#pragma once

#include "app/cells/ZQCFrsCountView.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>

// The reply count of a forum-page thread row: a speech mark and the count
// ("1.2w" from 10,000 on), hidden without replies. Main thread.
class ZQCFrsReplyView : public ZQCFrsCountView {
public:
    static std::shared_ptr<ZQCFrsReplyView> create(const ui::Rect& frame = {});

    int64_t replyCount() const { return replyCount_; }
    const std::shared_ptr<ui::Button>& replyButton() const { return button_; }
    const std::shared_ptr<ui::ImageView>& replyIcon() const { return icon_; }
    const std::shared_ptr<ui::Label>& replyBtnLabel() const { return label_; }

    // Takes the number under "kFavorCountKey"; anything else hides the view.
    void bindData(const base::Value& data);
    std::string replyButtonTitle() const { return countTitle(replyCount_); }

protected:
    explicit ZQCFrsReplyView(const ui::Rect& frame);

private:
    int64_t replyCount_ = 0;
};
