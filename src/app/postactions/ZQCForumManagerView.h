#pragma once

#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

namespace base {
class Array;
class Dictionary;
} // namespace base

class ZQCFrsGoodClassifyItem;

namespace ui {
class Button;
class Label;
class TableView;
class ViewController;
} // namespace ui

// What the sheet's owner hears when the manager confirms; each call only
// when answered.
class MZQCForumManagerViewDelegate {
public:
    virtual ~MZQCForumManagerViewDelegate() = default;
    // The chosen good class, its `index` set to the owner's row.
    virtual bool answersDoTouchs() const { return false; }
    virtual void doTouchs(const std::shared_ptr<ZQCFrsGoodClassifyItem>& /*goodClass*/) {}
    // The ban length in days and the ban data the sheet was given.
    virtual bool answersBannedWihtDay() const { return false; }
    virtual void bannedWihtDay(int64_t /*day*/, const std::shared_ptr<base::Dictionary>& /*bannedDic*/) {}
};

// A forum manager's sheet at the bottom of the screen, over a dimmed page:
// pick the good class of a thread ("设置精华贴") or the length of a ban
// ("封禁操作": 1, 3 or 10 days for the forum's owner, 1 day for others).
// The owner sets the data, stores calculateViewHeightWithViewType() as the
// panel height, calls initSubViewsWithViewType() and adds the sheet to a
// view; OK, the close button or a tap above the panel take it out again.
class ZQCForumManagerView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr int32_t kBanType = 0;
    static constexpr int32_t kGoodType = 1;
    static constexpr double kTitleHeight = 43;
    static constexpr double kRowHeight = 55;
    static constexpr double kMaxPanelHeight = 280;
    static constexpr const char* kGoodTitle = "设置精华贴";
    static constexpr const char* kBanTitle = "封禁操作";
    static constexpr const char* kGoodHeaderText = "将该贴子分类至";
    static constexpr const char* kCellIdentifier = "goodListCell";

    // Usually the main screen's bounds; a half-transparent black cover.
    static std::shared_ptr<ZQCForumManagerView> create(const ui::Rect& frame);
    ~ZQCForumManagerView() override;

    int32_t managerType() const { return managerType_; }
    void setManagerType(int32_t type) { managerType_ = type; }
    // The good classes (ZQCFrsGoodClassifyItem), rows of the good sheet.
    const std::shared_ptr<base::Array>& goodList() const { return goodList_; }
    void setGoodList(std::shared_ptr<base::Array> list) { goodList_ = std::move(list); }
    // "name" (the user shown) and "big_manager" (true for the forum's owner).
    const std::shared_ptr<base::Dictionary>& bannedDic() const { return bannedDic_; }
    void setBannedDic(std::shared_ptr<base::Dictionary> dic) { bannedDic_ = std::move(dic); }
    // The thread's row in the owner's list, written into the chosen class.
    int64_t fatherSelectRow() const { return fatherSelectRow_; }
    void setFatherSelectRow(int64_t row) { fatherSelectRow_ = row; }
    // The owner's screen, carried for it.
    std::shared_ptr<ui::ViewController> fatherVc() const { return fatherVc_.lock(); }
    void setFatherVc(std::weak_ptr<ui::ViewController> controller) { fatherVc_ = std::move(controller); }
    std::shared_ptr<MZQCForumManagerViewDelegate> deletate() const { return deletate_.lock(); }
    void setDeletate(std::weak_ptr<MZQCForumManagerViewDelegate> delegate) { deletate_ = std::move(delegate); }
    double subViewHeiht() const { return subViewHeiht_; }
    void setSubViewHeiht(double height) { subViewHeiht_ = height; }
    long selectedRow() const { return selectedRow_; }

    // The panel's height for a sheet of `type` with the data set so far: 99
    // (ban) or 80 (good), plus 165 for the owner's ban, 55 for another ban or
    // 55 a class, plus 15, at most 280. Also places the list under the title.
    double calculateViewHeightWithViewType(int32_t type);
    void initSubViewsWithViewType(int32_t type);
    // The rows the sheet offers: the classes, 3 ban lengths for the owner,
    // else 1.
    long rowCount() const;
    // The text of a row: the class's name, or the ban length.
    std::string rowTitle(long row) const;
    // Tells the delegate the choice (see the class comment), then closes.
    void certainButtonClick();
    void removeSelfView();

    const std::shared_ptr<ui::View>& managerSubView() const { return managerSubView_; }
    const std::shared_ptr<ui::TableView>& managerTableView() const { return managerTableView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::Button>& certainButton() const { return certainButton_; }
    const std::shared_ptr<ui::Button>& dismissButton() const { return dismissButton_; }
    const ui::Rect& tableViewRect() const { return tableViewRect_; }

    // ui::TableViewDataSource
    long numberOfRows(ui::TableView&, long) override { return rowCount(); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // ui::TableViewDelegate
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    explicit ZQCForumManagerView(const ui::Rect& frame) : ui::View(frame) {}

private:
    bool isBigManager() const;
    std::shared_ptr<ui::View> makeListHeader(int32_t type) const;
    // Paints a row's button chosen or not.
    static void paintRowButton(ui::Button& button, bool chosen);

    int32_t managerType_ = kBanType;
    std::shared_ptr<base::Array> goodList_;
    std::shared_ptr<base::Dictionary> bannedDic_;
    ui::Rect tableViewRect_;
    double subViewHeiht_ = 0;
    std::shared_ptr<ui::TableView> managerTableView_;
    long selectedRow_ = 0;
    std::weak_ptr<MZQCForumManagerViewDelegate> deletate_;
    std::shared_ptr<ui::View> managerSubView_;
    int64_t fatherSelectRow_ = 0;
    std::weak_ptr<ui::ViewController> fatherVc_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::Button> certainButton_;
    std::shared_ptr<ui::Button> dismissButton_;
};
