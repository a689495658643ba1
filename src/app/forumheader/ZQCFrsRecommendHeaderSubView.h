#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <string>

class ZQCImageView;
class ZQCRecommendHeaderViewDelegate;
class ZQCRecommendItem;

namespace ui {
class Button;
class Label;
} // namespace ui

// The title row of the recommended forums: "你可能还想关注" and a down arrow.
class ZQCFrsRecommendHeaderTitle : public ui::View {
public:
    static std::shared_ptr<ZQCFrsRecommendHeaderTitle> create(const ui::Rect& frame = {});

    // Skin colours and the arrow picture.
    void reloadTheView();

    const std::shared_ptr<ui::Label>& recommendCellTitleLabel() const { return recommendCellTitleLabel_; }
    const std::shared_ptr<ZQCImageView>& arrIcon() const { return arrIcon_; }

protected:
    using ui::View::View;

private:
    std::shared_ptr<ui::Label> recommendCellTitleLabel_;
    std::shared_ptr<ZQCImageView> arrIcon_;
};

// One recommended forum: avatar, name, member and post counts and a follow
// button that turns into "已关注" when tapped. A tap on the row opens the
// forum through the owner.
class ZQCFrsRecommendHeaderSubView : public ui::View {
public:
    static std::shared_ptr<ZQCFrsRecommendHeaderSubView> create(const ui::Rect& frame = {});

    void setRecommendDelegate(std::weak_ptr<ZQCRecommendHeaderViewDelegate> delegate) {
        recommendDelegate_ = std::move(delegate);
    }
    void setTheViewData(const std::shared_ptr<ZQCRecommendItem>& item);
    // Counts as written: below 10,000 as is, then in ten thousands ("w"),
    // above 9,999,999 in ten millions ("kw").
    static std::string numConversion(int64_t count);

    // The follow button's press and a tap on the row.
    void focusBar();
    void jumpToFrsWithForum();

    const std::shared_ptr<ZQCRecommendItem>& subViewItem() const { return subViewItem_; }
    const std::shared_ptr<ZQCImageView>& forumImageView() const { return forumImageView_; }
    const std::shared_ptr<ui::Label>& forumTitleLabel() const { return forumTitleLabel_; }
    const std::shared_ptr<ui::Label>& attentionNumLabel() const { return attentionNumLabel_; }
    const std::shared_ptr<ui::Label>& postNumLabel() const { return postNumLabel_; }
    const std::shared_ptr<ui::Button>& attentionBtn() const { return attentionBtn_; }
    const std::shared_ptr<ui::Label>& focusedLabel() const { return focusedLabel_; }

protected:
    using ui::View::View;

private:
    void setUpUI();

    std::shared_ptr<ZQCRecommendItem> subViewItem_;
    std::weak_ptr<ZQCRecommendHeaderViewDelegate> recommendDelegate_;
    std::shared_ptr<ZQCImageView> forumImageView_;
    std::shared_ptr<ui::Label> forumTitleLabel_;
    std::shared_ptr<ui::Label> attentionNumLabel_;
    std::shared_ptr<ui::Label> postNumLabel_;
    std::shared_ptr<ui::Button> attentionBtn_;
    std::shared_ptr<ui::Label> focusedLabel_;
};
