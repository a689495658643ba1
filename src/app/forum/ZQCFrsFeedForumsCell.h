/*
 * Declares a table cell that suggests a few forums inside a thread list, with the sizes its layout
 * and row height are built from. The table asks the static height function for the row's space,
 * and setObject hands the bound object to bindData, which fills the views that setupUI has made.
 * setupUI therefore has to run before the first bind.
 */
#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui
class ZQCFeedForumContentView;
class ZQCFrsFeedInfo;

// The recommended-forums strip among a forum's threads (a ZQCFrsFeedInfo):
// "可能感兴趣的吧", the first one or two forums, and "更多" when there are
// more, which announces the block for the page to open its list.
class ZQCFrsFeedForumsCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsFeedForumsCell)

public:
    static constexpr const char* kMoreFeedForumsNotification = "kZQCFrsMoreFeedForumsNotification";
    static constexpr const char* kTitle = "可能感兴趣的吧";
    // Row heights include kBottomGap, so the background behind one forum is 115 points high and
    // behind two 165.
    static constexpr double kOneForumHeight = 125;
    static constexpr double kTwoForumsHeight = 175;
    static constexpr double kBottomGap = 10;
    static constexpr double kForumViewHeight = 50;
    static constexpr double kForumViewGap = 15;

    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);

    const std::shared_ptr<ui::View>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }
    const std::shared_ptr<ZQCFeedForumContentView>& feedForumView1() const { return feedForumView1_; }
    const std::shared_ptr<ZQCFeedForumContentView>& feedForumView2() const { return feedForumView2_; }
    const std::shared_ptr<ZQCFrsFeedInfo>& feedInfo() const { return feedInfo_; }

    void setObject(const std::shared_ptr<base::Object>& object) override;
    // Can be called again with a new block; it is also what setObject calls, after the base class
    // has taken the object.
    void bindData(const std::shared_ptr<base::Object>& object);
    void handleMoreButtonClick();
    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCFeedForumContentView> makeForumView(const std::shared_ptr<base::Object>& forum, double top);
    void setupViewsWithModel();

    std::shared_ptr<ui::View> backgroundImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> moreButton_;
    // Null until a block with forums is bound, and replaced by each such bind, so a caller should
    // not hold on to the old view.
    std::shared_ptr<ZQCFeedForumContentView> feedForumView1_;
    std::shared_ptr<ZQCFeedForumContentView> feedForumView2_;
    std::shared_ptr<ZQCFrsFeedInfo> feedInfo_;
};
