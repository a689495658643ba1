// The list widgets' hot paths, per scroll event: the pull-to-refresh
// controls (both directions, their state machines and the header's drop),
// the pulling refresh table's footer, and the photo browser's tiling. Each
// is measured in its handler alone and as a whole offset change (observers,
// the list's own tiling). Allocations are counted per event; the goal is
// none. Beside them, 1,000 status-bar overlay messages posted from four
// threads while the main loop serves them.

#include "app/widgets/ZQCBrowserPhoto.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"
#include "app/widgets/ZQCScrollPullToRefresh.h"
#include "app/widgets/ZQCStatusBarOverlay.h"
#include "app/widgets/ZQCZoomingPhotoBrowser.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kEvents = 10000;

// Offsets that pull the content down past the refresh threshold, scroll
// through the middle and pull the end up past the load threshold, over and
// over (content 1000 in a 400-point list: the end is at 600).
double scriptedOffset(int i) { return -100.0 + static_cast<double>((i * 37) % 820); }

void reportPerEvent(benchmark::State& state, int64_t allocated) {
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["allocs/event"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations() * kEvents));
}

// A list on screen with both directions installed and a finger down on it,
// so every offset is judged while dragging.
struct PullScene {
    PullScene() {
        base::RunLoop::setMainThread();
        window = ui::Window::create();
        window->makeKeyAndVisible();
        table = ui::TableView::create({0, 0, 320, 400});
        table->setTableHeaderView(ui::View::create({0, 0, 320, 1000}));
        window->addSubview(table);
        down = ZQCScrollPullToRefresh::create(ZQCScrollPullToRefresh::Position::Top, table);
        up = ZQCScrollPullToRefresh::create(ZQCScrollPullToRefresh::Position::Bottom, table);
        ZQCScrollPullToRefresh::pair(down, up);
        down->setActionHandler([] {});
        up->setActionHandler([] {});
        table->layoutIfNeeded();
        touch = touches.touchDown({160, 200});
        touches.touchMove(touch, {160, 180});
        touches.touchMove(touch, {160, 170});
    }
    ~PullScene() { touches.touchUp(touch); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ZQCScrollPullToRefresh> down;
    std::shared_ptr<ZQCScrollPullToRefresh> up;
    ui::TouchInjector touches;
    std::shared_ptr<ui::Touch> touch;
};

void BM_PullToRefreshScrollHandler(benchmark::State& state) {
    PullScene scene;
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = benchsupport::allocationCount();
        for (int i = 0; i < kEvents; ++i) {
            ui::Point offset{0, scriptedOffset(i)};
            scene.down->scrollViewDidScroll(offset);
            scene.up->scrollViewDidScroll(offset);
        }
        allocated += benchsupport::allocationCount() - before;
    }
    reportPerEvent(state, allocated);
}
BENCHMARK(BM_PullToRefreshScrollHandler);

void BM_PullToRefreshScrollEvent(benchmark::State& state) {
    PullScene scene;
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = benchsupport::allocationCount();
        for (int i = 0; i < kEvents; ++i)
            scene.table->setContentOffset({0, scriptedOffset(i)});
        allocated += benchsupport::allocationCount() - before;
    }
    reportPerEvent(state, allocated);
}
BENCHMARK(BM_PullToRefreshScrollEvent);

// The pulling table's footer: every offset through the screen's forwarded
// didScroll.
void BM_PullingTableScrollEvent(benchmark::State& state) {
    base::RunLoop::setMainThread();
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto table = ZQCPullingRefreshTableView::create({0, 0, 320, 400});
    table->setTableHeaderView(ui::View::create({0, 0, 320, 1000}));
    window->addSubview(table);
    table->layoutIfNeeded();
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = benchsupport::allocationCount();
        for (int i = 0; i < kEvents; ++i) {
            table->setContentOffset({0, scriptedOffset(i)});
            table->tableViewDidScroll(*table);
        }
        allocated += benchsupport::allocationCount() - before;
    }
    reportPerEvent(state, allocated);
}
BENCHMARK(BM_PullingTableScrollEvent);

// A browser of 20 photos on screen, its pager swept back and forth: pages
// come and go at the slot edges.
struct BrowserScene {
    BrowserScene() {
        base::RunLoop::setMainThread();
        window = ui::Window::create();
        root = ui::ViewController::create();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        auto bitmap = ui::Bitmap::create(40, 30);
        auto picture = ui::Image::create(std::move(*bitmap));
        std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos;
        for (int i = 0; i < kPhotos; ++i)
            photos.push_back(ZQCBrowserPhoto::photoWithImage(picture));
        browser = ZQCZoomingPhotoBrowser::create(std::move(photos));
        root->presentViewController(browser, false);
        while (base::RunLoop::main().runOnce(0)) {
        }
        base::RunLoop::main().runOnce(1);
        slot = browser->pagingScrollView()->bounds().width();
    }
    // Sweeps across the photos and back, 7 points per event.
    double sweptOffset(int i) const {
        double span = slot * (kPhotos - 1);
        double x = static_cast<double>((i * 7) % static_cast<int>(2 * span));
        return x < span ? x : 2 * span - x;
    }

    static constexpr int kPhotos = 20;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ZQCZoomingPhotoBrowser> browser;
    double slot = 0;
};

void BM_BrowserTilingScrollEvent(benchmark::State& state) {
    BrowserScene scene;
    auto& pager = *scene.browser->pagingScrollView();
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = benchsupport::allocationCount();
        for (int i = 0; i < kEvents; ++i)
            pager.setContentOffset({scene.sweptOffset(i), 0});
        allocated += benchsupport::allocationCount() - before;
    }
    reportPerEvent(state, allocated);
}
BENCHMARK(BM_BrowserTilingScrollEvent);

// The same offsets within one photo's slot: no page comes or goes.
void BM_BrowserTilingWithinAPage(benchmark::State& state) {
    BrowserScene scene;
    auto& pager = *scene.browser->pagingScrollView();
    double base = scene.slot * 5;
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = benchsupport::allocationCount();
        for (int i = 0; i < kEvents; ++i)
            pager.setContentOffset({base - 19 + (i * 7) % 38, 0});
        allocated += benchsupport::allocationCount() - before;
    }
    reportPerEvent(state, allocated);
}
BENCHMARK(BM_BrowserTilingWithinAPage);

// 1,000 messages from four threads; each post waits for the main loop,
// which serves them here.
void BM_StatusBarOverlayPostsFromFourThreads(benchmark::State& state) {
    base::RunLoop::setMainThread();
    auto& overlay = ZQCStatusBarOverlay::sharedInstance();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 250;
    for (auto _ : state) {
        std::atomic<int> finished = 0;
        std::vector<std::thread> posters;
        for (int t = 0; t < kThreads; ++t) {
            posters.emplace_back([&overlay, &finished, t] {
                for (int i = 0; i < kPerThread; ++i)
                    overlay.postMessage(t % 2 ? "正在发送..." : "资料已保存", 0, false);
                ++finished;
            });
        }
        while (finished.load() < kThreads)
            base::RunLoop::main().runOnce(0.001);
        for (auto& poster : posters)
            poster.join();
    }
    state.SetItemsProcessed(state.iterations() * kThreads * kPerThread);
    overlay.resetForTesting();
}
BENCHMARK(BM_StatusBarOverlayPostsFromFourThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
