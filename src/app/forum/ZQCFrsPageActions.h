#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct PBConfig;
class ZQCBaseViewController;
class ZQCFrsDataItem;
class ZQCFrsModel;
class ZQCFrsNewsInfo;
class ZQCFrsTicketsCell;
class ZQCFrsTopCode;
class ZQCFrsTopItem;
class ZQCFrsTopNotice;
class ZQCImagePrefetch;
class ZQCPromotionItem;
class ZQCStarActivityItem;

namespace ui {
class NavigationController;
class TableView;
} // namespace ui

// What the live forum page and the older one do the same way when the user
// taps a row: open a thread, a notice, a link, the forum game, the tickets,
// the lucky bag, the service account or an advert, and load the list's
// pictures when scrolling stops. Made for one action from the page (which
// sends the screen commands, stamped with its tag, and gives the navigation
// controller) and its model; nothing is kept. Main thread.
//
// The tab bar's navigation controller lives in the application shell, above
// this area: the start-up root installs its source. Without one the link
// rows open nothing.
class ZQCFrsPageActions {
public:
    // Statistics keys, logged as plain counters (type 2).
    static constexpr const char* kGameStat = "frs_ourgame";
    static constexpr const char* kTicketStat = "ticket_ck";
    static constexpr const char* kForumDetailStat = "frs_2_sub";
    static constexpr const char* kGroupListStat = "im_e_glist_from_frs";
    static constexpr const char* kLuckyBagStat = "lucky_bag_ck";
    static constexpr const char* kServiceAccountStat = "my_service_ck";
    static constexpr const char* kLuckyBagPath = "/mo/q/fudaiindex";
    static constexpr const char* kGame2048 = "game:2048";
    // Advert log types: a row tap, a tap on the advert's own area.
    static constexpr int32_t kAdAreaClick = 1;
    static constexpr int32_t kAdButtonClick = 2;

    // The navigation controller that holds the application's tab bar.
    using TabNavigationSource = std::function<std::shared_ptr<ui::NavigationController>()>;
    // Answers the source it replaces.
    static TabNavigationSource setTabNavigationSource(TabNavigationSource source);

    // What the lucky bag and the service account did.
    enum class Outcome { Opened, NoForum, NoNetwork, Login };

    ZQCFrsPageActions(ZQCBaseViewController& page, std::shared_ptr<ZQCFrsModel> model);

    // Opens the thread page with `pbConfig`, the default options with the
    // forum list's changes; false for an id that is not all digits.
    bool openThread(const std::string& threadId, const PBConfig& pbConfig) const;
    // A thread row: marked as read, then its page opens from the forum list
    // with its pin, live, good and hot flags.
    bool frsCellClick(const ZQCFrsDataItem& thread) const;
    // The top block: a pinned thread ("topFrsDataKey") or the notice
    // ("topFrsNoticeKey"). True when the row was one of them.
    bool topCellLabelClick(const ZQCFrsTopItem& item) const;
    // A pinned thread: marked as read, opened with its pin and good flags.
    bool openTopThread(const ZQCFrsDataItem& thread) const;
    // The notice: marked as read; "pb:<id>" opens that thread as the top
    // notice, any other "<scheme>:..." goes whole to the link router, a link
    // without ":" does nothing.
    bool openNotice(const ZQCFrsTopNotice& notice) const;
    // The gift-code and news rows push their web page on the tab bar's
    // navigation controller, not the page's.
    bool topCodeCellClick(const ZQCFrsTopCode& code) const;
    bool newsInfoCellClick(const ZQCFrsNewsInfo& news) const;
    // A star activity's link goes to the link router.
    bool starActivitesCellClick(const ZQCStarActivityItem& activity) const;
    // "game:2048" opens the forum's 2048 game, any other game link goes to
    // the link router.
    bool frsGameCellClick() const;
    // The forum information screen, from the header's forum name.
    void openForumDetail() const;
    // The forum's group list, with its recommendation tab unless the forum
    // page already recommends good groups. False without a forum.
    bool groupCellClick(bool wonderfulRecommendation) const;
    // The star forum's ticket page, with its bottom bar; `ticketsCell` (the
    // row last shown) ends its pressed look first.
    bool ticketCellClick(ZQCFrsTicketsCell* ticketsCell) const;
    // The forum's lucky-bag page on the service's web host; a visitor gets
    // the login screen only, no network opens nothing.
    Outcome fortuneBagCellClick() const;
    // The forum's service-account chat; a visitor gets the login screen.
    Outcome gconAccountCellClick() const;
    // An advert: its click records (statistics and real time), then by its
    // link type: 2 its store or outside address (allow-listed schemes only,
    // once the user agrees), 1 its web page.
    bool openPromotionUrl(const std::shared_ptr<ZQCPromotionItem>& promotion, int32_t adLogType) const;

    // The forum page's lucky-bag address of `forumId`, on the web host.
    static std::string luckyBagUrl(const std::string& forumId);

    // Pictures once scrolling stops: on Wi-Fi the rows after the last
    // visible one are prefetched (half the list before and after its
    // middle), on other networks the visible thread rows load theirs. The
    // model's list starts at the table's row `firstListRow`.
    static void loadImagesAfterScrolling(ui::TableView& list, const ZQCFrsModel& model, long firstListRow,
                                         std::shared_ptr<ZQCImagePrefetch>& prefetch);
    static void prefetImage(ui::TableView& list, const ZQCFrsModel& model, long firstListRow,
                            std::shared_ptr<ZQCImagePrefetch>& prefetch);
    static void loadVisibleCellsImageFromNet(ui::TableView& list);

private:
    std::shared_ptr<ui::NavigationController> navigation() const;
    std::string forumId() const;
    std::string forumName() const;
    bool pushWebPage(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& url,
                     bool showBottomBar) const;
    void send(int64_t command, base::Value config) const;

    ZQCBaseViewController& page_;
    std::shared_ptr<ZQCFrsModel> model_;
};
