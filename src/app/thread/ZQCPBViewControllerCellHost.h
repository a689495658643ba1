/*
 * Implements the ZQCPBCellHost interface for the thread page, so that code written against that
 * interface needs no knowledge of the screen class. An instance carries no state but a weak
 * pointer to the screen, so several hosts for one screen would act alike. Results that may be
 * null, empty or false cover the time after the screen has gone.
 */
#pragma once

#include "app/thread/ZQCPBCellHost.h"

#include <memory>

// A forward declaration is enough, because a weak_ptr may name an incomplete type; the calls into
// the screen are in the .cpp file.
class ZQCPBViewController;

// The thread page screen as its post cells and top view see it: every call
// goes to the screen, its model and its moderation controller. Holds the
// screen weakly; a cell of a closed screen calls into nothing.
class ZQCPBViewControllerCellHost final : public ZQCPBCellHost {
public:
    static std::shared_ptr<ZQCPBViewControllerCellHost> create(std::weak_ptr<ZQCPBViewController> screen);

    std::shared_ptr<ui::ViewController> hostViewController() const override;
    // Constant, so it stays true after the screen has closed, unlike the answers that need a lock.
    bool isThreadPage() const override { return true; }
    std::shared_ptr<ZQCPBListItem> pbListItem() const override;
    std::shared_ptr<base::Array> pbBigImageUrls() const override;
    int64_t pbViewMode() const override;
    bool isFrsGoin() const override;
    std::optional<bool> checkVisitorModeStatus() override;
    void clickUrlWithUrl(const std::optional<std::string>& url) override;
    void parseLink(const std::string& link) override;
    void openFloorPage(const ZQCPBFloorPageRequest& request) override;
    bool displayImageWithInfo(const std::shared_ptr<base::Dictionary>& info, bool interior,
                              const std::shared_ptr<ui::View>& animationView) override;
    void clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>& element) override;
    void clickXiaoYingVideo(const std::optional<std::string>& link) override;
    void clickXiaoYingTail(const std::optional<std::string>& link) override;
    bool clickBgBubbleWithPostId(const std::string& postID) override;
    void reloadRow(const std::shared_ptr<ZQCPBCellItem>& item, int64_t index) override;
    void setPopToBack(bool popToBack) override;
    bool starring() const override;
    void setTheFloorStarred(const std::string& postID) override;
    void setTheFloorUnstarred(const std::string& postID) override;
    void starTheFloor(const std::string& postID) override;
    void unstarTheFloor(const std::string& postID) override;
    void showTheUnStarredFloor(bool animated) override;
    void dismissOnScreenFavoriteAndCommentBtn(bool animated) override;
    void setFavoriteAndCommentBtnIsOpen(bool open) override;
    void showReplyBox(const ZQCPBReplyRequest& request) override;
    std::optional<std::string> replyInputText() const override;
    bool moderate(const ZQCPBModerationRequest& request) override;
    void liveButtonClick() override;
    void managerButtonClickForThread() override;
    void goodButtonClick() override;
    void topButtonClick() override;
    void gotoFrsView() override;

private:
    // Private, so hosts are made through create and are held by a shared_ptr from the start.
    explicit ZQCPBViewControllerCellHost(std::weak_ptr<ZQCPBViewController> screen) : screen_(std::move(screen)) {}

    // Weak because the host is handed to views the screen owns; a strong pointer here could keep
    // the screen alive through its own header.
    std::weak_ptr<ZQCPBViewController> screen_;
};
