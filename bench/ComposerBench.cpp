// The thread composer on a long thread: 10,000 UTF-16 units of text with
// emoticons, the caret moved by a tap-sized step. A move is the selection
// change, the scroll that keeps the caret in sight and the screen's layout
// after it; the goal is within a frame (16 ms).

#include "app/sendthread/ZQCSendThreadViewController.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"
#include "platform/base/Utf16.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/view/Window.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string longThread() {
    std::string text;
    int paragraph = 0;
    while (base::utf16Length(text) < 10000) {
        text += "第" + std::to_string(++paragraph) + "段：湖边的日落，光线很柔和#(呵呵)，构图很舒服。";
        if (paragraph % 4 == 0)
            text += "\n";
    }
    return text;
}

void BM_CaretMoveInALongThread(benchmark::State& state) {
    auto window = ui::Window::create({0, 0, 768, 1024});
    auto page = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(page);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto composer = ZQCSendThreadViewController::create();
    navigation->pushViewController(composer, false);
    auto& text = *composer->contentView();
    text.setText(longThread());
    const size_t length = base::utf16Length(text.text());
    window->layoutIfNeeded();
    size_t at = 0;
    for (auto _ : state) {
        at = (at + 997) % length;
        text.setSelectedRange({at, 0});
        text.scrollRangeToVisible({at, 0});
        window->layoutIfNeeded();
    }
}
BENCHMARK(BM_CaretMoveInALongThread)->Unit(benchmark::kMicrosecond);

} // namespace
