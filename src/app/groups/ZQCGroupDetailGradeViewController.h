/*
 * Declares a table page that is its own data source and delegate and answers both from the last
 * committed level data. Pages come from the two static factories, which return shared pointers;
 * the protected constructor keeps outside code from creating one that nothing shares.
 * handleMessage is the public way in for a result and passes it to the private commit step.
 */
#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <memory>
#include <string>

class ZQCGroupGradeHeaderView;
class ZQCIMGroupGradeIDL;
class ZQCIMGroupGradeItem;
class ZQCIMGroupGradeReqData;
class ZQCMessageData;

namespace base {
class Array;
}
namespace ui {
class NavigationController;
class TableView;
} // namespace ui

// A group's level (103006): the header with the current level, the active
// days against its threshold and its description, then every level with
// its member limit.
class ZQCGroupDetailGradeViewController : public ZQCSlideBackViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
public:
    static constexpr int64_t kGradeCommand = 103006;
    static constexpr int64_t kGradeModelID = 1007;
    static constexpr const char* kLoadFailedText = "数据加载失败！";

    static std::shared_ptr<ZQCGroupDetailGradeViewController>
    pushNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& groupId,
                             const std::string& grade);
    static std::shared_ptr<ZQCGroupDetailGradeViewController> initWithGroup(const std::string& groupId,
                                                                            const std::string& grade);
    ~ZQCGroupDetailGradeViewController() override;

    // The reference follows the member, whereas a copied pointer keeps pointing at the old data
    // once an answer replaces it.
    const std::shared_ptr<ZQCIMGroupGradeIDL>& respData() const { return respData_; }
    const std::shared_ptr<ZQCGroupGradeHeaderView>& headView() const { return headView_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    // The highest and lowest level among levels with a grade: -1 and 999999
    // when none has one.
    static long maxGroupGrade(const std::shared_ptr<base::Array>& levels);
    static long minGroupGrade(const std::shared_ptr<base::Array>& levels);

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // Goes with heightForRow below, which gives one fixed height for every row.
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView&, const ui::IndexPath&) override;

protected:
    ZQCGroupDetailGradeViewController() = default;

private:
    void requestGradeData();
    void doCommitResult(const std::shared_ptr<ZQCMessageData>& message);
    void updateTableHeaderData();
    void release();

    // Set up by initWithGroup and read when the request is sent; its groupId becomes the request's
    // input.
    std::shared_ptr<ZQCIMGroupGradeReqData> reqData_;
    // Not null after initWithGroup: placeholder levels at first, later the whole answer object.
    std::shared_ptr<ZQCIMGroupGradeIDL> respData_;
    // Null until viewDidLoad, as is tableView_, so code that a result can reach tests both before
    // use.
    std::shared_ptr<ZQCGroupGradeHeaderView> headView_;
    std::shared_ptr<ui::TableView> tableView_;
};
