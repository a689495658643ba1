#pragma once

#include "app/chat/ZQCForumSubMenuView.h"
#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/Object.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZQCForumMenuIDL;
class ZQCForumMenuItem;
class ZQCForumMenuItemView;
class ZQCMessageData;

namespace ui {
class Button;
class Font;
class View;
} // namespace ui

// What the forum account's chat lends its menu: its view, the input bar it
// swaps the menu bar with, and the in-application link opening.
class ZQCForumMenuHost {
public:
    virtual ~ZQCForumMenuHost() = default;
    // The screen's view: it holds the bar and the pop-up lists.
    virtual std::shared_ptr<ui::View> menuHostView() = 0;
    // The input bar's container.
    virtual std::shared_ptr<ui::View> inputBarContainer() = 0;
    // Lays the input bar's toggles and text input out (inputBarFrames()).
    virtual void layoutInputBar(bool menuLayout) = 0;
    virtual void hideKeyBoardView() = 0;
    // Opens a link of the menu inside the application; the menu passes only
    // links menuLinkIsAllowed() lets through.
    virtual void openMenuLink(const std::string& link) = 0;
};

// The bottom menu of an official forum account's chat: loaded with 303006
// over the long connection, kept per account in the IM store's row of the
// forum account ("ext2"), shown as a bar in place of the input bar with
// pop-up lists of sub-entries; an entry opens a link or asks the account
// for a message (208003). The controller hears its own answers. Main thread.
class ZQCForumMenuController final : public base::Object,
                                     public ZQCForumMenuCommandHandler,
                                     public ZQCIMServiceDelegate {
public:
    static constexpr int64_t kMenuCommand = 303006;
    static constexpr int64_t kMenuMessageCommand = 208003;
    static constexpr const char* kHasMenu = "kHasMenu";
    static constexpr const char* kGetForumUserItemInForumUserList = "kGetForumUserItemInForumUserList";
    static constexpr const char* kReceivingText = "消息收取中";
    static constexpr double kSwitchDuration = 0.15;
    static constexpr double kBarHeight = 44;
    // The bar's left part holds the keyboard button.
    static constexpr double kBarLead = 44;

    struct InputBarFrames {
        ui::Rect toggles;
        ui::Rect input;
        ui::Rect holdToTalk;
    };
    static InputBarFrames inputBarFrames(bool menuLayout);
    // Web pages (http, https) and the application's own thread, forum and
    // game detail links with checked ids; nothing else.
    static bool menuLinkIsAllowed(std::string_view link);

    // The menu cached in the forum account's row ("ext2"), as another run
    // left it; nothing when the row holds no "menu".
    struct CachedMenu {
        std::optional<std::string> updateTime;
        // ZQCForumMenuItem entries.
        std::shared_ptr<base::Array> menuArray;
    };
    static std::optional<CachedMenu> readCachedMenu(const base::Value& row);

    static std::shared_ptr<ZQCForumMenuController> create(std::weak_ptr<ZQCForumMenuHost> host,
                                                          std::optional<std::string> forumId, int64_t chatType);

    // When the view has loaded: the has-menu check and the cache load.
    void setupUI();
    void hasMenu();
    void loadMenuFromCache();
    void getMenu();
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;
    void handleMenuAnswer(const std::shared_ptr<ZQCForumMenuIDL>& answer);

    void handleMenuAfterDBResult(bool hasMenu);
    void adjustUI(bool menuLayout);
    void addMenuView();
    void bindMenuData();
    void showMenu();
    void showKeyboard();

    void showSubMenuByIndex(int32_t index, const std::shared_ptr<ZQCForumMenuItem>& item);
    void removeSubMenu();
    void updateMenuStatus(const std::shared_ptr<ZQCForumMenuItem>& item);
    double calculateSubMenuItemWidth(const std::shared_ptr<base::Array>& items) const;
    static double calculateStringWidth(const std::string& text, const ui::Font& font);
    void handleMenuCommandWithMenuItem(const std::shared_ptr<ZQCForumMenuItem>& item,
                                       const std::optional<std::string>& content) override;

    const std::shared_ptr<base::Array>& menuArray() const { return menuArray_; }
    const std::optional<std::string>& lastUpdateTime() const { return lastUpdateTime_; }
    const std::shared_ptr<ZQCForumMenuIDL>& forumMenuIDL() const { return forumMenuIDL_; }
    const std::shared_ptr<ui::View>& menuView() const { return menuView_; }
    const std::shared_ptr<ui::Button>& showKeyboardButton() const { return showKeyboardButton_; }
    const std::shared_ptr<ui::Button>& showMenuButton() const { return showMenuButton_; }
    int64_t menuItemWidth() const { return menuItemWidth_; }
    std::vector<std::shared_ptr<ZQCForumMenuItemView>> menuItemViews() const;
    std::shared_ptr<ZQCForumSubMenuView> openSubMenu() const;

private:
    ZQCForumMenuController(std::weak_ptr<ZQCForumMenuHost> host, std::optional<std::string> forumId, int64_t chatType);
    bool hasForumId() const { return forumId_ && !forumId_->empty(); }
    void askForRow(const char* method);
    void writeCache(const std::shared_ptr<base::Dictionary>& record);
    void sendMenuMessage(const std::shared_ptr<ZQCForumMenuItem>& item);
    void tapMenuItem(bool open, int32_t index);

    std::weak_ptr<ZQCForumMenuHost> host_;
    std::optional<std::string> forumId_;
    int64_t chatType_ = 0;
    // The account the menu was opened for: answers that come after a
    // switch are not written into the next account's store.
    std::optional<std::string> accountId_;
    std::shared_ptr<base::Array> menuArray_;
    std::optional<std::string> lastUpdateTime_;
    std::shared_ptr<ZQCForumMenuIDL> forumMenuIDL_;
    std::shared_ptr<ui::View> menuView_;
    std::shared_ptr<ui::Button> showKeyboardButton_;
    std::shared_ptr<ui::Button> showMenuButton_;
    int64_t menuItemWidth_ = 0;
};
