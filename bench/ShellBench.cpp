// The shell's hot path: the side-menu drag, per move of the finger. The
// drag's own handler must not allocate; the whole dispatch of a move (touch
// event, recognisers, handler) is measured beside it for comparison.

#include "app/shell/ZQCSideMenuContainer.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Lets the benchmark call the drag's action as the recogniser does.
class BenchSideMenu final : public ZQCSideMenuContainer {
public:
    static std::shared_ptr<BenchSideMenu> create() {
        auto container = std::shared_ptr<BenchSideMenu>(new BenchSideMenu());
        container->commonInit(ui::ViewController::create(), ui::ViewController::create(), nullptr);
        return container;
    }
    using ZQCSideMenuContainer::panGestureRecognized;

private:
    BenchSideMenu() = default;
};

// A container on screen with a finger down at its left edge, dragged far
// enough that the drag is under way.
struct DragScene {
    DragScene() {
        base::RunLoop::setMainThread();
        window = ui::Window::create();
        container = BenchSideMenu::create();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        touch = touches.touchDown({10, 500});
        touches.touchMove(touch, {30, 500});
        touches.touchMove(touch, {40, 500});
    }
    ~DragScene() { touches.touchUp(touch); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BenchSideMenu> container;
    ui::TouchInjector touches;
    std::shared_ptr<ui::Touch> touch;
};

constexpr int kMovesPerRound = 400;

// The drag's handler for one move: progress, scales, menu and content
// transforms, visibility and the status bar.
void BM_SideMenuDragMoveHandler(benchmark::State& state) {
    DragScene scene;
    auto& recognizer = *scene.container->panGestureRecognizer();
    const auto* view = scene.container->view().get();
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = benchsupport::allocationCount();
        for (int i = 0; i < kMovesPerRound; ++i) {
            recognizer.setTranslation({static_cast<double>(i % 600), 0}, view);
            scene.container->panGestureRecognized(recognizer);
        }
        allocated += benchsupport::allocationCount() - before;
    }
    state.SetItemsProcessed(state.iterations() * kMovesPerRound);
    state.counters["allocs/move"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations() * kMovesPerRound));
}
BENCHMARK(BM_SideMenuDragMoveHandler);

// A whole move event: the touch through the window and its recognisers to
// the handler.
void BM_SideMenuDragMoveEvent(benchmark::State& state) {
    DragScene scene;
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = benchsupport::allocationCount();
        for (int i = 0; i < kMovesPerRound; ++i)
            scene.touches.touchMove(scene.touch, {40.0 + i % 600, 500});
        allocated += benchsupport::allocationCount() - before;
    }
    state.SetItemsProcessed(state.iterations() * kMovesPerRound);
    state.counters["allocs/move"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations() * kMovesPerRound));
}
BENCHMARK(BM_SideMenuDragMoveEvent);

} // namespace
