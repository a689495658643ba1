// The menu's loading, cache, answers and actions; its bar and pop-up lists
// are in ZQCForumMenuControllerLayout.cpp.
#include "app/chat/ZQCForumMenuController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCForumMenuIDL.h"
#include "app/items/ZQCForumMenuItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/Url.h"

#include <algorithm>

namespace {

constexpr int32_t kMenuStatType = 2;
// A broadcast is read only: it shows no menu.
constexpr int64_t kMenuBroadcastChatType = 5;

// Takes 1 to 19 ASCII digits, with no sign or spaces; the length is limited, the value itself
// isn't compared with a maximum.
bool isMenuDecimalId(std::string_view text) {
    return !text.empty() && text.size() <= 19 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the flag by its first letter or as a number: "true", "Y" and "1" count as set, while "0",
// an empty text and a missing flag don't.
bool menuFlagIsTrue(const std::optional<std::string>& flag) {
    if (!flag || flag->empty())
        return false;
    const char first = flag->front();
    return first == 'y' || first == 'Y' || first == 't' || first == 'T' || base::longLongValue(*flag) != 0;
}

// An absent value leaves its key out, which keeps it distinct from an empty text.
void setMenuText(base::Dictionary& dictionary, const char* key, const std::optional<std::string>& value) {
    if (value)
        dictionary.set(key, *value);
}

// An entry in its answer's own keys, so that the cache reads back through
// the entry's mapping.
base::Value menuEntryDictionary(const ZQCForumMenuItem& item) {
    auto entry = base::Dictionary::create();
    setMenuText(*entry, "id", item.menuId);
    setMenuText(*entry, "forum_id", item.forumId);
    setMenuText(*entry, "level", item.menuLevel);
    setMenuText(*entry, "name", item.menuName);
    setMenuText(*entry, "action_type", item.actionType);
    setMenuText(*entry, "create_time", item.createTime);
    setMenuText(*entry, "content", item.menuContent);
    // Sub-entries go through this same function, so deeper lists are kept too. An entry without a
    // list gets no "sub_menu" key, while an empty list is stored as an empty array.
    if (item.subMenuArray) {
        auto subEntries = base::Array::create();
        for (const auto& value : *item.subMenuArray) {
            if (auto subEntry = value.objectAs<ZQCForumMenuItem>())
                subEntries->add(menuEntryDictionary(*subEntry));
        }
        entry->set("sub_menu", base::Value(subEntries));
    }
    return base::Value(entry);
}

std::shared_ptr<base::Array> menuEntryDictionaries(const std::shared_ptr<base::Array>& entries) {
    auto list = base::Array::create();
    // A null list gives an empty array, and elements of another type are skipped.
    for (size_t i = 0; entries && i < entries->count(); ++i) {
        if (auto entry = (*entries)[i].objectAs<ZQCForumMenuItem>())
            list->add(menuEntryDictionary(*entry));
    }
    return list;
}

// The way back from menuEntryDictionaries(). It returns an empty list for null input and never
// null itself, which handleIMDBResult() relies on when it calls empty() on the result unchecked.
std::shared_ptr<base::Array> menuEntriesOf(const std::shared_ptr<base::Array>& dictionaries) {
    auto list = base::Array::create();
    for (size_t i = 0; dictionaries && i < dictionaries->count(); ++i) {
        if (auto entry = ZQCBaseItem::initWithData<ZQCForumMenuItem>((*dictionaries)[i]))
            list->add(base::Value(entry));
    }
    return list;
}

// The cached "menu" record of the forum account's row.
std::shared_ptr<base::Dictionary> cachedMenuRecord(const base::Value& row) {
    auto values = row.dictionary();
    // "ext2" holds a packed dictionary, so it is unpacked before the "menu" record can be looked
    // up in it.
    auto ext2 = values ? ZQCIMDBBaseParser::dictionaryFromData(values->lookup("ext2")) : nullptr;
    return MXPExtension::dictAtPath(ext2, "menu");
}

} // namespace

// The menu layout moves the toggles and the input 40 points right and makes the input 40 narrower,
// so its right edge stays put: at a width of 320 it is 82 + 160 = 242 with the menu and 42 + 200 =
// 242 without.
ZQCForumMenuController::InputBarFrames ZQCForumMenuController::inputBarFrames(bool menuLayout) {
    const double width = static_cast<double>(Resolutions::currentDeviceResolutionWidth());
    if (menuLayout)
        return {{40, 0, 44, 44}, {82, 6, width - 160, 32}, {82, 6, width - 160, 36}};
    return {{0, 0, 44, 44}, {42, 6, width - 120, 32}, {42, 6, width - 120, 36}};
}

bool ZQCForumMenuController::menuLinkIsAllowed(std::string_view link) {
    const size_t colon = link.find(':');
    if (colon == std::string_view::npos)
        return false;
    // The link is split at its first colon and the kind is compared exactly, case included, so
    // "HTTP:" is refused like an unknown kind.
    const std::string_view kind = link.substr(0, colon);
    const std::string_view rest = link.substr(colon + 1);
    if (kind == "http" || kind == "https") {
        auto url = base::Url::parse(link);
        return url && !url->host().empty();
    }
    if (kind == "pb")
        return isMenuDecimalId(rest);
    // The limit of 200 counts bytes, not characters. The cast matters where char is signed:
    // without it the bytes of non-ASCII UTF-8 names would be negative, fall below 0x20 and get the
    // link refused.
    if (kind == "frs")
        return !rest.empty() && rest.size() <= 200 &&
               std::none_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (kind == "game") {
        constexpr std::string_view kGameId = "ZQCGameID=";
        const size_t at = rest.find(kGameId);
        // Everything after the first "ZQCGameID=" has to be digits, so the id must come last:
        // "game:detail?ZQCGameID=12" passes, and the same link with "&x=1" added is refused.
        return rest.starts_with("detail") && at != std::string_view::npos &&
               isMenuDecimalId(rest.substr(at + kGameId.size()));
    }
    return false;
}

std::optional<ZQCForumMenuController::CachedMenu> ZQCForumMenuController::readCachedMenu(const base::Value& row) {
    auto menu = cachedMenuRecord(row);
    // No record at all is told apart from a record with no entries, which comes back as a
    // CachedMenu with an empty list.
    if (!menu)
        return std::nullopt;
    return CachedMenu{MXPExtension::stringAtPath(menu, "updateTime"),
                      menuEntriesOf(MXPExtension::arrayAtPath(menu, "menuArray"))};
}

std::shared_ptr<ZQCForumMenuController> ZQCForumMenuController::create(std::weak_ptr<ZQCForumMenuHost> host,
                                                                       std::optional<std::string> forumId,
                                                                       int64_t chatType) {
    return std::shared_ptr<ZQCForumMenuController>(
        new ZQCForumMenuController(std::move(host), std::move(forumId), chatType));
}

ZQCForumMenuController::ZQCForumMenuController(std::weak_ptr<ZQCForumMenuHost> host, std::optional<std::string> forumId,
                                               int64_t chatType)
    : host_(std::move(host)), forumId_(std::move(forumId)), chatType_(chatType),
      accountId_(ZQCAccountSettings::sharedSettings()->getUserUID()) {
}

// Starts from the state without a menu, then reads the same row twice: the first read only decides
// whether a cached menu can be shown, the second fills the menu and goes on to ask the server.
void ZQCForumMenuController::setupUI() {
    handleMenuAfterDBResult(false);
    hasMenu();
    loadMenuFromCache();
}

void ZQCForumMenuController::askForRow(const char* method) {
    if (!hasForumId())
        return;
    // The method name travels in the user info and comes back to handleIMDBResult(), which tells
    // the two reads apart by it. The controller is passed weakly, so a pending read doesn't keep
    // it alive.
    ZQCIMService::sharedInstance()->getForumUserItemInForumUserList(base::Dictionary::create({{"uid", *forumId_}}),
                                                                    base::weakFrom(*this),
                                                                    base::Dictionary::create({{"method", method}}));
}

void ZQCForumMenuController::hasMenu() {
    askForRow(kHasMenu);
}

void ZQCForumMenuController::loadMenuFromCache() {
    askForRow(kGetForumUserItemInForumUserList);
}

void ZQCForumMenuController::getMenu() {
    if (!hasForumId())
        return;
    auto input = base::Dictionary::create({{"forum_id", *forumId_}});
    // The version held is sent along when there is one; without it the request carries just the
    // forum id.
    if (lastUpdateTime_ && !lastUpdateTime_->empty())
        input->set("update_time", *lastUpdateTime_);
    ZQCMessageCenter::sharedInstance()->sendMessage(kMenuCommand, 0, base::Value(input), base::weakFrom(*this));
}

void ZQCForumMenuController::handleIMDBResult(const base::Value& result,
                                              const std::shared_ptr<base::Dictionary>& userInfo) {
    // A missing method is an empty optional, which equals neither name, so such a result is
    // ignored.
    const auto method = MXPExtension::stringAtPath(userInfo, "method");
    if (method == kHasMenu) {
        auto menu = readCachedMenu(result);
        if (menu && !menu->menuArray->empty())
            handleMenuAfterDBResult(true);
    } else if (method == kGetForumUserItemInForumUserList) {
        // Leaving here keeps a broadcast chat from binding a menu and from asking the server for
        // one.
        if (chatType_ == kMenuBroadcastChatType)
            return;
        if (auto menu = readCachedMenu(result)) {
            // The version has to be in place before getMenu() below, which sends it. With nothing
            // cached, both fields keep their values and the request still goes out.
            lastUpdateTime_ = menu->updateTime;
            menuArray_ = menu->menuArray;
        }
        bindMenuData();
        getMenu();
    }
}

void ZQCForumMenuController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    // Dismissed before any check, so that the waiting notice from sendMenuMessage() goes away even
    // on a null message, and before the error text is shown, which it would otherwise take down.
    ZQCProgressHUD::dismiss();
    if (!message)
        return;
    if (message->error) {
        ZQCProgressHUD::showErrorWithStatus(message->error->userInfoValue("usermsg").stringOr());
        return;
    }
    if (message->messageType == kMenuMessageCommand) {
        ZQCNewStatisticLogService::sharedInstance()->logStat("service_get_msg", kMenuStatType);
        return;
    }
    if (message->messageType == kMenuCommand)
        handleMenuAnswer(std::dynamic_pointer_cast<ZQCForumMenuIDL>(message->rspItem));
}

void ZQCForumMenuController::handleMenuAnswer(const std::shared_ptr<ZQCForumMenuIDL>& answer) {
    if (!answer)
        return;
    // The menu belongs to the account that asked.
    if (ZQCAccountSettings::sharedSettings()->getUserUID() != accountId_)
        return;
    forumMenuIDL_ = answer;
    auto record = base::Dictionary::create();
    if (menuFlagIsTrue(answer->hasMenu)) {
        // Versions are compared as numbers, so "10" is newer than "9", which a text comparison
        // would get wrong. An equal version isn't newer; with no version held, any non-empty one
        // is.
        const bool newer =
            answer->updateTime && !answer->updateTime->empty() &&
            (!lastUpdateTime_ || base::longLongValue(*lastUpdateTime_) < base::longLongValue(*answer->updateTime));
        // An answer that is not newer keeps the screen and the cache: the
        // cache keeps the last menu received with its version.
        if (!newer)
            return;
        menuArray_ = answer->parentMenu ? answer->parentMenu : base::Array::create();
        lastUpdateTime_ = answer->updateTime;
        bindMenuData();
        record->set("updateTime", *answer->updateTime);
        // The entries are turned back into plain dictionaries under the server's keys, the form
        // readCachedMenu() expects.
        record->set("menuArray", base::Value(menuEntryDictionaries(menuArray_)));
    } else {
        // The record stays empty on this path, so the write below replaces the cached menu with
        // one that has neither version nor entries.
        menuArray_ = answer->parentMenu ? answer->parentMenu : base::Array::create();
        bindMenuData();
    }
    writeCache(record);
}

void ZQCForumMenuController::writeCache(const std::shared_ptr<base::Dictionary>& record) {
    if (!hasForumId())
        return;
    auto archive = ZQCIMDBBaseParser::dataFromDictionary(base::Dictionary::create({{"menu", base::Value(record)}}));
    // If packing fails nothing is saved, and the row keeps its former menu.
    if (!archive)
        return;
    ZQCIMService::sharedInstance()->saveInfoToForumUserList(
        base::Dictionary::create({{"uid", *forumId_}, {"ext2", base::Value(*archive)}}), {}, nullptr);
}

void ZQCForumMenuController::handleMenuCommandWithMenuItem(const std::shared_ptr<ZQCForumMenuItem>& item,
                                                           const std::optional<std::string>& content) {
    // Runs before the null check, so the menu's status is updated even when there is no item to
    // act on.
    updateMenuStatus(item);
    if (!item)
        return;
    // "1" opens the content as a link and "2" asks for a message; a missing or other action does
    // nothing more.
    const std::string action = item->actionType.value_or("");
    if (action == "1") {
        if (!content || content->empty())
            return;
        // Logged ahead of the link check, so refused links are counted too.
        ZQCNewStatisticLogService::sharedInstance()->logStat("service_get_page", kMenuStatType);
        // Menu contents come from the account's server, but only the kinds
        // the redirector may take from content leave the menu.
        if (!menuLinkIsAllowed(*content)) {
            MXP_WARNING(-1, "menu link refused %@", *content);
            return;
        }
        // The host is held weakly; if it has gone by now, the link is dropped.
        if (auto host = host_.lock())
            host->openMenuLink(*content);
    } else if (action == "2") {
        ZQCNewStatisticLogService::sharedInstance()->logStat("service_bt_ck", kMenuStatType);
        sendMenuMessage(item);
    }
}

void ZQCForumMenuController::sendMenuMessage(const std::shared_ptr<ZQCForumMenuItem>& item) {
    auto input = base::Dictionary::create();
    // Fields the entry or the account lacks are left out of the request. The forum id is the
    // entry's own, not the controller's.
    setMenuText(*input, "rid", item->menuId);
    setMenuText(*input, "user_id", ZQCAccountSettings::sharedSettings()->getUserUID());
    setMenuText(*input, "forum_id", item->forumId);
    ZQCMessageCenter::sharedInstance()->sendMessage(kMenuMessageCommand, 0, base::Value(input), base::weakFrom(*this));
    // The notice stays up until handleMessage() dismisses it.
    ZQCProgressHUD::showWithStatus(kReceivingText);
}
