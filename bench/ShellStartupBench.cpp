// Start-up: from the program's start-up root to the first laid-out screen,
// headless, with the settings sync going to the in-process peer; then from a
// tap on a thread row of the sample forum's page to the thread page's first
// screen of floors laid out.
#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCFrsCell.h"
#include "app/forum/ZQCBaOrgViewController.h"
#include "app/forum/ZQCFrsModel.h"
#include "app/login/ZQCIntroViewController.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBViewController.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"
#include "mxp/core/storage/MXPConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQCStartup.h"
#include "app/shell/ZQClientAppDelegate.h"

#include "platform/base/AppHome.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/Server.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include <unistd.h>

namespace {

peer::Server& startupPeer() {
    static peer::Server server;
    static const bool started = server.start().ok();
    if (!started)
        std::abort();
    return server;
}

void prepareHome() {
    static const bool prepared = [] {
        const auto root =
            std::filesystem::temp_directory_path() / ("zequa-startup-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        auto home = base::AppHome::open(root);
        if (!home.ok())
            std::abort();
        base::AppHome::setCurrent(home.value());
        base::UserDefaults::openStandard((root / "Library" / "Preferences").string());
        return true;
    }();
    (void)prepared;
}

// The whole launch a user waits for: registrations, the delegate's launch
// steps, the window's first layout. Later iterations find the process's
// services already made, as a second launch in the same process would.
void BM_StartupToFirstLaidOutScreen(benchmark::State& state) {
    base::RunLoop::setMainThread();
    prepareHome();
    const base::Value settings(base::Dictionary::create({
        {ZQCServerConfig::kForumServerKey, base::Value(startupPeer().baseUrl())},
        {ZQCServerConfig::kSignSuffixKey, base::Value("benchsuffix123")},
    }));
    for (auto _ : state) {
        ui::Application::shared().resetForTesting();
        ui::WindowList::resetForTesting();
        auto delegate = ZQCStartup::start(settings);
        ui::Application::shared().launch(delegate);
        auto app = std::dynamic_pointer_cast<ZQClientAppDelegate>(delegate);
        app->window()->layoutIfNeeded();
        benchmark::DoNotOptimize(app->getNavigationController());
        state.PauseTiming();
        base::RunLoop::main().runOnce(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstLaidOutScreen)->Unit(benchmark::kMicrosecond);

constexpr const char* kBenchSignSuffix = "benchsuffix123";

// The sample forum on the bench's peer, its pictures and voice clips too.
void installSampleForum() {
    static const bool installed = [] {
        static auto pictures = peer::PictureHost::install(startupPeer());
        static auto media = peer::MediaUploads::install(startupPeer(), kBenchSignSuffix);
        static auto forum = peer::SampleForum::install(startupPeer(), kBenchSignSuffix, *pictures, *media);
        return true;
    }();
    (void)installed;
}

// Runs the main loop until `done`, for at most ten seconds.
bool spinUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        base::RunLoop::main().runOnce(0.001);
    }
    return true;
}

// A tap on a thread row of the sample forum's page to the thread page's first
// screen of floors laid out: the open command, the page's push, its first
// page from the peer (decoded, every floor prepared and measured) and the
// table's layout of the rows on screen. The forum page is opened and loaded
// outside the timing; the thread page is popped and its kept copy dropped
// after each tap, so every iteration makes and loads a new page.
void BM_TapThreadToFirstScreenOfFloors(benchmark::State& state) {
    base::RunLoop::setMainThread();
    prepareHome();
    installSampleForum();
    // No host reports the network here: the device is on Wi-Fi, so the
    // forum and thread requests go out.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    // A start that is not the first: no intro pages over the forum.
    MXPConfig intro(ZQCIntroViewController::kConfigNamespace);
    (void)intro.setObject(base::Value(std::string(ZQCIntroViewController::kFirstIntroKey)),
                          ZQCIntroViewController::kFirstIntroKey);
    const base::Value settings(base::Dictionary::create({
        {ZQCServerConfig::kForumServerKey, base::Value(startupPeer().baseUrl())},
        {ZQCServerConfig::kSignSuffixKey, base::Value(kBenchSignSuffix)},
    }));
    ui::Application::shared().resetForTesting();
    ui::WindowList::resetForTesting();
    auto delegate = ZQCStartup::start(settings);
    // A visitor's later start: no login page covers the forum.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    ui::Application::shared().launch(delegate);
    auto app = std::dynamic_pointer_cast<ZQClientAppDelegate>(delegate);
    auto window = app->window();
    auto navigation = app->getNavigationController();
    if (!navigation) {
        state.SkipWithError("no navigation stack");
        return;
    }
    MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCFrsMessageDataConfig::kOpenCommand,
        base::Value(ZQCFrsMessageDataConfig::buildWithNavigationController(
            navigation, std::string(peer::SampleForum::kForumName), std::nullopt, false))));
    std::shared_ptr<ZQCBaOrgViewController> forum;
    const bool forumLoaded = spinUntil([&] {
        forum = std::dynamic_pointer_cast<ZQCBaOrgViewController>(navigation->topViewController());
        return forum && !navigation->isTransitioning() && forum->frsModel()->frsList() &&
               !forum->frsModel()->frsList()->empty() && !forum->frsModel()->isProcessData();
    });
    if (!forumLoaded) {
        state.SkipWithError("the forum page did not load");
        return;
    }
    ui::TouchInjector touches;
    auto guarded = std::dynamic_pointer_cast<ZQCNavigationController>(navigation);
    for (auto _ : state) {
        state.PauseTiming();
        // The stack takes no push just after the last one ended.
        spinUntil([&] { return !guarded || guarded->canDoAction(); });
        // The first thread row whose title line the finger reaches: the
        // launch picture covers the window for its first seconds, and the
        // tab bar and the visitor's bar the bottom of the list.
        std::shared_ptr<ZQCFrsCell> row;
        ui::Point point;
        // What the finger reached instead, for the report.
        std::string covering = "no thread row laid out";
        spinUntil([&] {
            window->layoutIfNeeded();
            for (const auto& cell : forum->tableView()->visibleCells()) {
                auto candidate = std::dynamic_pointer_cast<ZQCFrsCell>(cell);
                if (!candidate || candidate->frame().height() <= 60)
                    continue;
                point = candidate->convertPointToView({candidate->bounds().width() / 2, 52}, nullptr);
                auto hit = window->hitTest(point, nullptr);
                if (hit && hit->isDescendantOf(candidate.get())) {
                    row = candidate;
                    return true;
                }
                if (const ui::View* reached = hit.get())
                    covering = typeid(*reached).name();
                else
                    covering = "nothing";
            }
            return false;
        });
        if (!row) {
            state.SkipWithError(("no thread row on screen; the finger reaches " + covering).c_str());
            return;
        }
        // The finger rests on the row as a person's does; the tap counts
        // from its lifting.
        auto finger = touches.touchDown(point);
        const auto rest = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        spinUntil([&] { return std::chrono::steady_clock::now() > rest; });
        state.ResumeTiming();

        touches.touchUp(finger);
        std::shared_ptr<ZQCPBViewController> page;
        const bool shown = spinUntil([&] {
            page = std::dynamic_pointer_cast<ZQCPBViewController>(navigation->topViewController());
            if (!page || !page->isHaveGoin() || page->pbModel()->isLoadingData())
                return false;
            window->layoutIfNeeded();
            return page->pbTableView()->numberOfRows(ZQCPBViewController::kFloorSection) > 0 &&
                   !page->pbTableView()->visibleCells().empty();
        });

        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("the thread page did not show its floors");
            return;
        }
        // The stack refuses a pop just after the push, as it refuses pushes.
        spinUntil([&] { return !guarded || guarded->canDoAction(); });
        navigation->popViewController(false);
        spinUntil([&] { return !navigation->isTransitioning(); });
        if (navigation->topViewController() != forum) {
            state.SkipWithError("the thread page did not leave");
            return;
        }
        page.reset();
        ZQCPBCachedManager::sharedInstance()->cleanCachedPB();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TapThreadToFirstScreenOfFloors)->Unit(benchmark::kMillisecond);

} // namespace
