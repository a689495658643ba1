/*
 * Runs the screen that edits one text of a group. The text given at the push goes into reqData_;
 * viewDidLoad builds the editor for updateType_ and fills it from there. Saving reads the editor,
 * checks the text, stores it in reqData_ and sends it, and the answer comes back through
 * handleMessage to doCommitResult. A success is announced by notifications, may be written to the
 * group list, and closes the screen. Going back with a change not yet saved first asks whether to
 * save it.
 */
#include "app/groups/ZQCIMGroupUpdateViewController.h"

#include "app/groups/ZQCGroupSafeValues.h"
#include "app/groups/ZQCIMGroupUpdateIntroView.h"
#include "app/groups/ZQCIMGroupUpdateNameView.h"

#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMGroupReqData.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/request/ZQCMessageData.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Utf16.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"

#include <algorithm>

namespace {

constexpr long kSaveAlertTag = 1;
constexpr uint64_t kUpdateMaskBlack = 3;
constexpr const char* kSaveFailedText = "保存失败";

bool isNameBlank(char c) {
    return c == ' ' || c == '\t';
}

// Without spaces and tabs at both ends.
std::string trimBlanks(std::string_view text) {
    // The two ends move towards each other: "  ab " gives first 2 and last 4, so "ab". For blanks
    // alone first reaches last and the result is empty. Blanks inside the text stay.
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isNameBlank(text[first]))
        ++first;
    while (last > first && isNameBlank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

} // namespace

std::shared_ptr<ZQCIMGroupUpdateViewController>
ZQCIMGroupUpdateViewController::pushNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                         int updateType, const std::string& groupId,
                                                         const std::optional<std::string>& content) {
    auto screen = create();
    // The type comes before the content, because setReqContent chooses the field by it. There is
    // no editor yet, so the text just waits in reqData_ until switchView. Without a navigation
    // controller the screen is returned unpushed.
    screen->updateType_ = updateType;
    screen->reqData_->groupId = groupId;
    screen->setReqContent(content);
    if (navigation)
        navigation->pushViewController(screen, true);
    return screen;
}

std::shared_ptr<ZQCIMGroupUpdateViewController> ZQCIMGroupUpdateViewController::create() {
    return std::shared_ptr<ZQCIMGroupUpdateViewController>(new ZQCIMGroupUpdateViewController());
}

ZQCIMGroupUpdateViewController::ZQCIMGroupUpdateViewController()
    : reqData_(std::make_shared<ZQCIMGroupUpdtaReqData>()) {
}

ZQCIMGroupUpdateViewController::~ZQCIMGroupUpdateViewController() {
    // The center knows this screen by its address, so its messages are cancelled before that
    // address goes away.
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
}

std::shared_ptr<ZQCIMGroupUpdateViewController> ZQCIMGroupUpdateViewController::self() {
    return std::static_pointer_cast<ZQCIMGroupUpdateViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

const std::optional<std::string>& ZQCIMGroupUpdateViewController::storedContent() const {
    return updateType_ == kUpdateIntro ? reqData_->intro : reqData_->name;
}

void ZQCIMGroupUpdateViewController::setReqContent(const std::optional<std::string>& content) {
    // Cleared first, so a null content leaves the request without a text.
    reqData_->clearContent();
    if (!content)
        return;
    if (updateType_ == kUpdateIntro)
        reqData_->intro = *content;
    else if (updateType_ == kUpdateName)
        reqData_->name = trimBlanks(*content);
    // Shows the stored form in the editor: a name typed as " ab " turns into "ab" when it is
    // saved. Before the view has loaded there is no editor to fill.
    if (curView_ && storedContent())
        curView_->setContent(*storedContent());
}

void ZQCIMGroupUpdateViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    // Weak, since the bar items belong to this screen and would otherwise keep it alive through
    // their callbacks.
    std::weak_ptr<ZQCIMGroupUpdateViewController> weak = self();
    ZQCCategory::setBackButtonNotPressedStyle(*this, [weak] {
        if (auto screen = weak.lock())
            screen->onNaviLeftBtnEvt();
    });
    auto save = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "保存", 3);
    save->contentBarItem()->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto screen = weak.lock())
                screen->doCommit();
        },
        ui::ControlEvent::TouchUpInside);
    setTitle(updateType_ == kUpdateName ? "群名称" : (updateType_ == kUpdateIntro ? "群介绍" : ""));
    switchView();
}

void ZQCIMGroupUpdateViewController::switchView() {
    bEditing_ = false;
    if (updateType_ == kUpdateName)
        curView_ = ZQCIMGroupUpdateNameView::create(view()->bounds());
    else if (updateType_ == kUpdateIntro)
        curView_ = ZQCIMGroupUpdateIntroView::create(view()->bounds());
    // Another type has no editor; the other methods check curView_ for that reason.
    if (!curView_)
        return;
    const auto& stored = storedContent();
    curView_->setContent(stored.value_or(""));
    // Kept apart from reqData_, which a save overwrites, so that checkContentValid can still tell
    // an unchanged name.
    originalContent_ = stored.value_or("");
    view()->addSubview(curView_);
}

void ZQCIMGroupUpdateViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    if (curView_)
        curView_->viewWillAppear();
}

void ZQCIMGroupUpdateViewController::viewWillDisappear(bool animated) {
    ZQCSlideBackViewController::viewWillDisappear(animated);
    if (curView_)
        curView_->hideKeyBoard();
}

void ZQCIMGroupUpdateViewController::didReceiveMemoryWarning() {
    ZQCSlideBackViewController::didReceiveMemoryWarning();
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
}

bool ZQCIMGroupUpdateViewController::isNeedSaveWhenBack() {
    // doCommit has already copied the text into reqData_, so the comparison below would find no
    // change while a sent request is unanswered or has failed. This flag keeps the question coming
    // until a save succeeds.
    if (bEditing_)
        return true;
    if (!curView_)
        return false;
    return curView_->getContent().value_or("") != storedContent().value_or("");
}

void ZQCIMGroupUpdateViewController::onNaviLeftBtnEvt() {
    ZQCProgressHUD::dismiss();
    if (isNeedSaveWhenBack()) {
        auto alert = MXPAlertView::create("是否保存修改？", "", std::static_pointer_cast<ui::AlertViewDelegate>(self()),
                                          "放弃", {base::Value("保存")});
        alert->setTag(kSaveAlertTag);
        alert->show();
        return;
    }
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void ZQCIMGroupUpdateViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    if (alert.tag() != kSaveAlertTag)
        return;
    // Index 0 is the button that gives the change up and leaves. The other one saves, and the
    // screen then stays until the answer is in.
    if (buttonIndex != 0) {
        doCommit();
        return;
    }
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

bool ZQCIMGroupUpdateViewController::checkContentValid(const std::string& content) {
    if (updateType_ == kUpdateName) {
        const std::string trimmed = trimBlanks(content);
        if (content.empty()) {
            ZQCProgressHUD::showErrorWithStatus("群名称最少2个字");
            return false;
        }
        if (trimmed.empty()) {
            ZQCProgressHUD::showErrorWithStatus("群名称不允许全部是空格");
            return false;
        }
        // The boundaries include both ends of the text, so one character gives 2 and is refused,
        // while two give 3 and pass. The text is not empty here, so the subtraction cannot wrap.
        if (base::composedCharacterBoundaries(trimmed).size() - 1 < 2) {
            ZQCProgressHUD::showErrorWithStatus("群名称最少2个字");
            return false;
        }
        // Nothing to send for an unchanged name: the screen closes, and false stops doCommit.
        if (content == originalContent_) {
            if (auto navigation = navigationController())
                navigation->popViewController(true);
            return false;
        }
        return true;
    }
    // Blanks count here, unlike in the name. 14 units are refused, 15 pass.
    if (base::utf16Length(content) < kMinIntroUnits) {
        ZQCProgressHUD::showErrorWithStatus("群介绍最少15个字");
        return false;
    }
    return true;
}

void ZQCIMGroupUpdateViewController::doCommit() {
    if (!curView_)
        return;
    // Read once, so the text that was checked is also the text that is stored and sent.
    const auto content = curView_->getContent();
    if (!checkContentValid(content.value_or("")))
        return;
    setReqContent(content);
    commitGroupUpdateReq();
}

void ZQCIMGroupUpdateViewController::commitGroupUpdateReq() {
    ZQCProgressHUD::dismiss();
    // An id that does not fit is never sent; the user sees the same failure text as for a request
    // that could not go out.
    if (!ZQCGroupSafeValues::fitsInt32(reqData_->groupId.value_or(""))) {
        doCommitResult(nullptr);
        return;
    }
    auto input = base::Dictionary::create({{"groupId", reqData_->groupId.value_or("")}});
    if (updateType_ == kUpdateIntro)
        input->set("intro", reqData_->intro.value_or(""));
    else
        input->set("name", reqData_->name.value_or(""));
    // The weak pointer lets the screen go away while the request is under way.
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kUpdateCommand, kUpdateModelID, base::Value(input),
                                                         std::weak_ptr<ZQCIMGroupUpdateViewController>(self()))) {
        doCommitResult(nullptr);
        return;
    }
    // Reached only once the request is on its way, so a refused send leaves neither the progress
    // view nor the flag behind.
    ZQCProgressHUD::showWithMaskType(kUpdateMaskBlack);
    bEditing_ = true;
}

void ZQCIMGroupUpdateViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    doCommitResult(message);
}

// A null message means the request was not sent. An error shows the server's own text if it brings
// one, else the general failure text. Both leave the editor open for another try.
void ZQCIMGroupUpdateViewController::doCommitResult(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message) {
        ZQCProgressHUD::showErrorWithStatus(kSaveFailedText);
        return;
    }
    if (message->error) {
        std::string text;
        if (message->error->userInfo())
            text = message->error->userInfoValue("usermsg").stringOr("");
        ZQCProgressHUD::showErrorWithStatus(text.empty() ? kSaveFailedText : text);
        return;
    }
    ZQCProgressHUD::showSuccessWithStatus("保存成功");
    // Has to be cleared before the delayed back action below, or onNaviLeftBtnEvt would ask about
    // saving again.
    bEditing_ = false;
    auto& center = base::NotificationCenter::defaultCenter();
    if (const auto content = curView_ ? curView_->getContent() : std::nullopt) {
        auto text = std::make_shared<std::string>(*content);
        center.post(kGroupListChangedNotification, text);
        center.post(updateType_ == kUpdateIntro ? kIntroNotification : kNameNotification, text);
    }
    auto navigation = navigationController();
    // An answer of another type or without a group writes no row and does not close the screen
    // here; the delayed step then does.
    if (auto answer = std::dynamic_pointer_cast<ZQCIMGroupUpdateIDL>(message->rspItem); answer && answer->group) {
        const auto& group = answer->group;
        originalContent_ = group->name.value_or("");
        auto row = base::Dictionary::create({{"unread_count", "0"}});
        // Fields missing from the answer are left out of the row.
        if (group->groupId)
            row->set("gid", *group->groupId);
        if (group->name)
            row->set("gname", *group->name);
        if (group->groupType)
            row->set("gtype", *group->groupType);
        ZQCIMService::sharedInstance()->saveInfoToGroupList(row, {}, nullptr);
        if (navigation)
            navigation->popViewController(true);
    }
    // The screen stays alive until the delayed back action has run.
    auto screen = self();
    std::weak_ptr<ui::NavigationController> weakNavigation = navigation;
    // If the pop above has already taken the screen off the stack, just the progress view is
    // dismissed. If the screen is still there, it goes back as if the back button had been
    // pressed.
    base::RunLoop::main().performAfter(0.3, [screen, weakNavigation] {
        auto stack = weakNavigation.lock();
        const bool onStack = stack && std::find(stack->viewControllers().begin(), stack->viewControllers().end(),
                                                screen) != stack->viewControllers().end();
        if (onStack)
            screen->onNaviLeftBtnEvt();
        else
            ZQCProgressHUD::dismiss();
    });
}
