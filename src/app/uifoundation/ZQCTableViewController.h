#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"
#include "app/uifoundation/ZQCTableViewDelegate.h"

#include "platform/ui/lists/TableView.h"

#include <memory>
#include <optional>

class ZQCTableView;
class ZQCTableViewDataSource;

// The base screen of every list. A subclass makes its data source in
// createDataSource() (called once, while the screen is made) and hands it
// to setDataSource(); the list view is built when the view loads, with the
// screen as its delegate. The refresh switches and commands go to the list
// view; showEmpty() shows the data source's empty state over the rows.
//
//   class ZQCForumListViewController : public ZQCTableViewController {
//   public:
//       static std::shared_ptr<ZQCForumListViewController> create() {
//           return ZQCTableViewController::create<ZQCForumListViewController>(ui::TableViewStyle::Plain);
//       }
//       void createDataSource() override { setDataSource(std::make_shared<ZQCForumListDataSource>()); }
//       ZQCTableOperations answeredOperations() const override { return ZQCTableOperationDidSelectObject; }
//       void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath&) override;
//   protected:
//       using ZQCTableViewController::ZQCTableViewController;
//       friend class ZQCTableViewController; // create<>() makes it
//   };
class ZQCTableViewController : public ZQCSlideBackViewController, public ZQCTableViewDelegate {
public:
    // Makes the screen, then its data source (createDataSource()), then
    // points the data source back at the screen.
    template <class Screen, class... Args>
    static std::shared_ptr<Screen> create(ui::TableViewStyle style, Args&&... args) {
        auto screen = std::shared_ptr<Screen>(new Screen(style, std::forward<Args>(args)...));
        screen->finishCreation();
        return screen;
    }
    static std::shared_ptr<ZQCTableViewController> create(ui::TableViewStyle style = ui::TableViewStyle::Plain) {
        return create<ZQCTableViewController>(style);
    }
    ~ZQCTableViewController() override;

    const std::shared_ptr<ZQCTableView>& tableView() const { return tableView_; }
    ui::TableViewStyle tableViewStyle() const { return tableViewStyle_; }
    const std::shared_ptr<ZQCTableViewDataSource>& dataSource() const { return dataSource_; }
    // Also the list view's data source, so the list never answers from a
    // data source this screen let go of.
    virtual void setDataSource(const std::shared_ptr<ZQCTableViewDataSource>& dataSource);

    virtual void createDataSource() {}
    virtual void createTableView();

    bool isNeedPullDownToRefreshAction() const;
    virtual void setIsNeedPullDownToRefreshAction(bool needed);
    bool isNeedPullUpToRefreshAction() const;
    virtual void setIsNeedPullUpToRefreshAction(bool needed);
    virtual void triggerRefresh();
    virtual void stopPullDownToRefreshAnimation();
    virtual void stopPullUpToRefreshAnimation();

    // The empty state: YES shows the data source's title and picture (when
    // it has either) in the watermark view over the rows; NO removes both.
    virtual void showEmpty(bool show);
    const std::shared_ptr<ui::View>& emptyView() const { return emptyView_; }
    virtual void setEmptyView(const std::shared_ptr<ui::View>& view);
    const std::shared_ptr<ui::View>& tableWatermarkView() const { return tableWatermarkView_; }
    virtual void addToWatermarkView(const std::shared_ptr<ui::View>& view);
    virtual void resetWatermarkView();

    const std::optional<ui::IndexPath>& currentAnimationMaxIndex() const { return currentAnimationMaxIndex_; }
    void setCurrentAnimationMaxIndex(std::optional<ui::IndexPath> indexPath) {
        currentAnimationMaxIndex_ = std::move(indexPath);
    }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

protected:
    explicit ZQCTableViewController(ui::TableViewStyle style) : tableViewStyle_(style) {}

private:
    void finishCreation();

    std::shared_ptr<ZQCTableView> tableView_;
    ui::TableViewStyle tableViewStyle_;
    std::shared_ptr<ZQCTableViewDataSource> dataSource_;
    std::shared_ptr<ui::View> tableWatermarkView_;
    std::shared_ptr<ui::View> emptyView_;
    std::optional<ui::IndexPath> currentAnimationMaxIndex_;
};
