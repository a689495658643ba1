/*
 * Shows the guide pictures in a paging scroll view once, then leads to the login page or back to
 * the root. The static entry points meet in one overload, which asks for the stored marker and
 * either pushes a new page or, with login, opens the login page directly. While the user swipes,
 * didScroll keeps the indicator in step, and the callbacks at the end of a drag read that
 * indicator to see whether the last picture was reached. A delayed endIntro then uncovers the
 * login page prepared in viewDidLoad, or pops and runs the completion. After a login, the account
 * notification does the popping.
 */
#include "app/login/ZQCIntroViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/login/ZQCForceLoginViewController.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCPageControl.h"

#include "mxp/core/storage/MXPConfig.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"

#include <cmath>

namespace {

constexpr double kIndicatorWidth = 200;
constexpr double kIndicatorHeight = 30;
constexpr double kIndicatorBottomGap = 30;

ZQCIntroViewController::ForceLoginPages defaultForceLoginPages() {
    return {[](const std::shared_ptr<ui::NavigationController>& navigation) -> std::shared_ptr<ui::ViewController> {
                auto page = ZQCForceLoginViewController::create();
                page->setNaviController(navigation);
                return page;
            },
            [](const std::shared_ptr<ui::NavigationController>& navigation, bool animated) {
                ZQCForceLoginViewController::showForceLoginWithNavigationController(navigation, animated);
            }};
}

// One pair serves every intro page. It is read when a page loads its view or when login is opened
// directly, so a replacement has to be set before that moment to count.
ZQCIntroViewController::ForceLoginPages& forceLoginPages() {
    static ZQCIntroViewController::ForceLoginPages pages = defaultForceLoginPages();
    return pages;
}

MXPConfig& introMarkerConfig() {
    static MXPConfig config(ZQCIntroViewController::kConfigNamespace);
    return config;
}

} // namespace

void ZQCIntroViewController::setForceLoginPages(ForceLoginPages pages) {
    // Only make decides whether the pair counts as empty: a pair with show alone is dropped for
    // the default one, while a pair with make alone is kept.
    forceLoginPages() = pages.make ? std::move(pages) : defaultForceLoginPages();
}

std::shared_ptr<ZQCIntroViewController> ZQCIntroViewController::create() {
    std::shared_ptr<ZQCIntroViewController> page(new ZQCIntroViewController());
    // Registered here and not in the constructor, because a weak reference to the page needs its
    // shared_ptr to exist first. The callback holds a raw pointer, as a shared one would let the
    // registration keep the page alive.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*page), ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr,
        [raw = page.get()](const base::Notification&) { raw->handleAccoutInfoUpdatingNotification(); });
    return page;
}

void ZQCIntroViewController::showIntroLoginNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigation, bool animated) {
    showIntroNavigationController(navigation, animated, true, {});
}

void ZQCIntroViewController::showIntroNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                           bool animated) {
    showIntroNavigationController(navigation, animated, false, {});
}

void ZQCIntroViewController::showIntroNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                           Completion completion, bool animated) {
    showIntroNavigationController(navigation, animated, false, std::move(completion));
}

void ZQCIntroViewController::showIntroNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                           bool animated, bool needLogin, Completion completion) {
    if (!navigation)
        return;
    // Asking also stores the marker, so this must come after the navigation check: a call without
    // a navigation controller does not use up the one showing.
    if (isFirstIntro()) {
        auto page = create();
        page->navController_ = navigation;
        page->needLogin_ = needLogin;
        // Kept only without login, where endIntro runs it. If the pictures were shown before, no
        // page exists and the completion is not run.
        if (!needLogin)
            page->completionBlock_ = std::move(completion);
        page->setSlideBackEnabled(false);
        navigation->pushViewController(page, animated);
        return;
    }
    // Reached once the marker is stored. Without login there is then nothing to do.
    if (needLogin && forceLoginPages().show)
        forceLoginPages().show(navigation, animated);
}

bool ZQCIntroViewController::isFirstIntro() {
    // The presence of a value is what counts, not its content; the key merely doubles as the
    // value. The result of storing it is ignored, so the pictures are shown even if the write
    // fails.
    if (introMarkerConfig().stringForKey(kFirstIntroKey))
        return false;
    (void)introMarkerConfig().setObject(base::Value(std::string(kFirstIntroKey)), kFirstIntroKey);
    return true;
}

std::optional<std::string> ZQCIntroViewController::guideImageKeyAtIndex(int index, bool pad) {
    // Indexes count from 1. Index 2 gives "guidepage_2", or "guidepage_ipad_2" on a pad, while 0
    // and 5 give nothing.
    if (index < 1 || index > kPageCount)
        return std::nullopt;
    return std::string("guidepage") + (pad ? "_ipad" : "") + "_" + std::to_string(index);
}

std::shared_ptr<const ui::Image> ZQCIntroViewController::getGuideImageAtIndex(int index) {
    const auto key = guideImageKeyAtIndex(index, Hardware::isIpad());
    return key ? ZQCSkinImage::imageForKey(*key) : nullptr;
}

void ZQCIntroViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    if (auto navigation = navController_.lock())
        navigation->setNavigationBarHidden(true);
    const auto bounds = view()->bounds();
    scrollView_ = ui::ScrollView::create(bounds);
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBackgroundColor(ui::Color::clear());
    // The delegate pointer shares ownership with the controller but points at its
    // ScrollViewDelegate base, whose address can differ from the controller's own under multiple
    // inheritance.
    scrollView_->setDelegate(
        std::shared_ptr<ui::ScrollViewDelegate>(sharedController(), static_cast<ui::ScrollViewDelegate*>(this)));
    view()->addSubview(scrollView_);

    const double width = scrollView_->bounds().size.width;
    const double height = scrollView_->bounds().size.height;
    // Centred near the bottom edge: in a view of 320 by 480 the indicator starts at x 60 and y
    // 420.
    pageIndicator_ =
        ZQCPageControl::create(ui::Rect((width - kIndicatorWidth) / 2, height - kIndicatorBottomGap - kIndicatorHeight,
                                        kIndicatorWidth, kIndicatorHeight));
    pageIndicator_->setImagePageStateNormal(ZQCSkinImage::imageForKey("darkDot_1"));
    pageIndicator_->setImagePageStateHighlighted(ZQCSkinImage::imageForKey("darkDot_2"));
    pageIndicator_->setNumberOfPages(kPageCount);
    pageIndicator_->setCurrentPage(0);

    // The pictures lie side by side. At a width of 320 they start at 0, 320, 640 and 960, and the
    // content is 1280 wide, while file keys run one ahead of the loop index.
    for (int i = 0; i < kPageCount; ++i) {
        auto picture = ui::ImageView::create(ui::Rect(i * width, 0, width, height));
        picture->setImage(getGuideImageAtIndex(i + 1));
        scrollView_->addSubview(picture);
    }
    scrollView_->setContentSize({kPageCount * width, height});
    // Added to the page's view after the scroll view, so it stays in place above the moving
    // pictures.
    view()->addSubview(pageIndicator_);

    if (needLogin_ && forceLoginPages().make)
        loginViewController_ = forceLoginPages().make(navController_.lock());
    if (loginViewController_) {
        loginViewController_->view()->setFrame(ui::Rect(0, 0, width, height));
        view()->insertSubviewBelow(loginViewController_->view(), scrollView_);
        addChildViewController(loginViewController_);
        // The scroll view above has a clear background, so the login page would show through
        // wherever no picture covers it. It stays hidden until endIntro.
        loginViewController_->view()->setHidden(true);
    }
}

void ZQCIntroViewController::viewWillAppear(bool animated) {
    ZQCBaseViewController::viewWillAppear(animated);
    ui::Application::shared().setStatusBarHidden(true);
    // Full screen again after a page a link opened over them, which showed
    // the bar when it went.
    if (auto navigation = navController_.lock())
        navigation->setNavigationBarHidden(true);
}

void ZQCIntroViewController::didScroll(ui::ScrollView& scrollView) {
    const double width = scrollView.bounds().size.width;
    // The scroll view gets its delegate before the indicator is made, so a callback may come while
    // there is none.
    if (width <= 0 || !pageIndicator_)
        return;
    // Rounds to the nearest page: at a width of 320, offset 159 is still page 0 and offset 160 is
    // page 1.
    pageIndicator_->setCurrentPage(static_cast<long>(std::floor(scrollView.contentOffset().x / width + 0.5)));
}

void ZQCIntroViewController::didEndDragging(ui::ScrollView&, bool willDecelerate) {
    // A drag that glides on is handled in didEndDecelerating instead, so one swipe does not
    // schedule the end twice.
    if (!willDecelerate)
        scheduleEndIfOnLastPage();
}

void ZQCIntroViewController::didEndDecelerating(ui::ScrollView&) {
    scheduleEndIfOnLastPage();
}

void ZQCIntroViewController::scheduleEndIfOnLastPage() {
    // Relies on didScroll having updated the indicator, whose pages count from 0: the last of four
    // is 3.
    if (!pageIndicator_ || pageIndicator_->currentPage() != kPageCount - 1)
        return;
    // Not cancelled by a swipe back: the intro ends whatever page shows then.
    base::DispatchQueue::main()->after(kEndDelay, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->endIntro();
    });
}

void ZQCIntroViewController::endIntro() {
    if (needLogin_) {
        if (!loginViewController_)
            return;
        loginViewController_->view()->setHidden(false);
        auto& application = ui::Application::shared();
        if (application.isStatusBarHidden())
            application.setStatusBarHidden(false);
        // The login page is already a child controller here, so bringing its view forward is
        // enough. This page stays on the navigation stack until the login notification pops it.
        view()->bringSubviewToFront(loginViewController_->view());
        return;
    }
    // Taken before the pop and run after it, so the completion starts with the bars restored and
    // the return to the root already requested.
    auto completion = completionBlock_;
    popOut();
    if (completion)
        completion();
}

void ZQCIntroViewController::popOut() {
    ui::Application::shared().setStatusBarHidden(false);
    if (auto navigation = navController_.lock())
        navigation->setNavigationBarHidden(false);
    // Popping to the root also removes pages opened above this one, and leaves without animation.
    if (auto navigation = navigationController())
        navigation->popToRootViewController(false);
}

void ZQCIntroViewController::handleAccoutInfoUpdatingNotification() {
    // Account updates that leave nobody logged in are ignored, as are all updates when the intro
    // was opened without login.
    if (!needLogin_ || !ZQCAccountSettings::checkLogin())
        return;
    // The weak reference lets the page go away during the delay; popOut is then skipped.
    base::RunLoop::main().performAfter(kPopAfterLoginDelay, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->popOut();
    });
}
