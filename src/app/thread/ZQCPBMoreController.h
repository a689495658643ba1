#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ZQCPBViewController;

// The thread page's more menu: store, share, jump to a page, report and
// reverse order. Holds its page weakly. Main thread.
class ZQCPBMoreController {
public:
    static std::shared_ptr<ZQCPBMoreController> create(std::weak_ptr<ZQCPBViewController> pbViewController);
    virtual ~ZQCPBMoreController() = default;

    std::shared_ptr<ZQCPBViewController> pbViewController() const { return pbViewController_.lock(); }
    // The thread is shown in descending order.
    bool isDescendScan() const { return isDescendScan_; }
    void setIsDescendScan(bool descend) { isDescendScan_ = descend; }
    // The thread is stored by the user.
    bool isFavoriated() const { return isFavoriated_; }
    void setIsFavoriated(bool stored) { isFavoriated_ = stored; }
    int64_t totalPage() const { return totalPage_; }
    void setTotalPage(int64_t pages) { totalPage_ = pages; }
    int64_t currentPage() const { return currentPage_; }
    void setCurrentPage(int64_t page) { currentPage_ = page; }

    // Opens the menu.
    void reloadData();
    // Lifts the menu out (a tap outside it, its close button, every action).
    void clickMorePbOtherRegion(bool sender);
    // Tells the stored-threads list the thread's view mode.
    void updateMarksStatus();
    // Closes the share sheet.
    void dismissShare();
    void addPBFavoriateWithPostID(const std::string& postID);
    void deletePBFavoriateWithPostID(const std::string& postID);

protected:
    explicit ZQCPBMoreController(std::weak_ptr<ZQCPBViewController> pbViewController)
        : pbViewController_(std::move(pbViewController)) {}

private:
    std::weak_ptr<ZQCPBViewController> pbViewController_;
    bool isDescendScan_ = false;
    bool isFavoriated_ = false;
    int64_t totalPage_ = 0;
    int64_t currentPage_ = 0;
};
