/*
 * Declares a request model that is tied to one outcome block for its whole life. The block is
 * handed over at creation and shared by the like and sign-in calls; the caller learns the result
 * from its bool and reads the details from likeItem or signItem.
 */
#pragma once

#include "app/items/ZQCLikeItem.h"
#include "app/items/ZQCSignItem.h"
#include "app/request/ZQCBaseModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Liking and signing in to a forum from the forum page.
class ZQCFrsCommitModule : public ZQCBaseModel {
public:
    static constexpr const char* kChatSwitchChangedNotification = "ZQCIMChatSwitchChangedNotification";
    // Called once per request with its outcome.
    using DismissBlock = std::function<void(bool succeeded)>;

    static std::shared_ptr<ZQCFrsCommitModule> initWithBlock(DismissBlock dismiss);

    // Null until a like has succeeded. A later failure does not clear it, so it belongs to the
    // last request only after a true outcome.
    const std::shared_ptr<ZQCLikeItem>& likeItem() const { return likeItem_; }
    // Filled by an accepted sign-in and also by one refused as already signed, which counts as a
    // success too.
    const std::shared_ptr<ZQCSignItem>& signItem() const { return signItem_; }

    // Each skips when an argument is missing.
    void getLikeWithFid(const std::optional<std::string>& fid, const std::optional<std::string>& zqs,
                        const std::optional<std::string>& kw, const std::optional<std::string>& stType);
    void getLikeFromFrsWithFid(const std::optional<std::string>& fid, const std::optional<std::string>& userName,
                               const std::optional<std::string>& zqs, const std::optional<std::string>& kw,
                               const std::optional<std::string>& stType);
    void getSignWithFid(const std::optional<std::string>& uid, const std::optional<std::string>& zqs,
                        const std::optional<std::string>& kw, const std::optional<std::string>& baid);

    // Drops the dismiss block, then cancels.
    void cancel() override;

protected:
    explicit ZQCFrsCommitModule(DismissBlock dismiss) : dismiss_(std::move(dismiss)) {}

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;
    void onNetError() override;

private:
    void callDismiss(bool succeeded);

    // Empty after cancel; callDismiss then does nothing.
    DismissBlock dismiss_;
    std::shared_ptr<ZQCLikeItem> likeItem_;
    std::shared_ptr<ZQCSignItem> signItem_;
};
