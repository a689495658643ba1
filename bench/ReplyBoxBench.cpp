// One keystroke in the reply box's input bar on a long reply: 2,000 UTF-16
// units holding 10 emoticons and 5 mentions. A keystroke is the bar's
// should-change question (unit delete and mention rules), the edit, the
// height report and the box's send readiness; the goal is well within a
// frame (16 ms). Beside it, the emoticon keyboard's first showing.

#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/reply/ZQCPostInputBar.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"
#include "platform/base/Utf16.h"
#include "platform/ui/view/Window.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string longReply() {
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += "@user" + std::to_string(i) + " ";
    for (int i = 0; i < 10; ++i)
        text += "#(呵呵)";
    while (base::utf16Length(text) < 2000)
        text += "拍得真好，构图很舒服。";
    return text;
}

void BM_KeystrokeOnALongReply(benchmark::State& state) {
    auto window = ui::Window::create({0, 0, 768, 1024});
    auto page = ui::View::create(window->bounds());
    window->addSubview(page);
    auto box = ZQCPbReplyView::create({0, 1024, 768, 59});
    page->addSubview(box);
    box->initInputBarWithStyleOptions(0);
    auto& text = *box->inputBar()->growingTextView();
    box->inputBar()->setContent(longReply());
    text.setSelectedRange({base::utf16Length(text.text()), 0});
    bool typed = false;
    for (auto _ : state) {
        // Type one character at the end, then take it back: the text keeps its length. Each
        // edit asks the bar first and reports the height and the send readiness after.
        if (typed)
            text.deleteBackward();
        else
            text.insertText("好");
        benchmark::DoNotOptimize(box->isReadyToSend());
        typed = !typed;
    }
}
BENCHMARK(BM_KeystrokeOnALongReply)->Unit(benchmark::kMicrosecond);

void BM_EmoticonKeyboardFirstShowing(benchmark::State& state) {
    auto window = ui::Window::create({0, 0, 768, 1024});
    for (auto _ : state) {
        auto panel = ZQCEmoticonPanel::create({0, 808, 768, 216});
        panel->setEmoticonPanelType(ZQCEmoticonPanel::kThreadReply);
        panel->setupUI();
        window->addSubview(panel);
        window->layoutIfNeeded();
        panel->removeFromSuperview();
    }
}
BENCHMARK(BM_EmoticonKeyboardFirstShowing)->Unit(benchmark::kMillisecond);

} // namespace
