// The list framework's hot path and the message bus: a list of 10,000 rows
// scrolled through with cell reuse (every row's height, then cell-for-row as
// rows come into view), and bus sends with 0, 10 and 100 listeners beside
// removal by tag over 500 commands. Allocations are counted per row and per
// send.

#include "app/items/ZQCTableViewItem.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"
#include "mxp/message/MXPMessageManager.h"
#include "platform/base/RunLoop.h"
#include "support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr long kRows = 10000;

std::shared_ptr<ZQCTableViewDataSource> tenThousandRows() {
    auto dataSource = ZQCTableViewDataSource::create();
    auto section = ZQCTableViewSectionObject::create();
    for (long i = 0; i < kRows; ++i) {
        auto item = std::make_shared<ZQCTableViewItem>();
        item->itemStyle = 1 + static_cast<uint64_t>(i % 5);
        item->itemTitle = "第 " + std::to_string(i) + " 行";
        item->itemSubtitle1 = "相关辅助信息";
        section->items().push_back(item);
    }
    dataSource->mutableSections().push_back(section);
    return dataSource;
}

// Loads the list (every height) and scrolls it from top to bottom a screen
// at a time, so every row's cell is made or reused and bound once.
void BM_ListScrollTenThousandRows(benchmark::State& state) {
    base::RunLoop::setMainThread();
    auto dataSource = tenThousandRows();
    int64_t allocated = 0;
    for (auto _ : state) {
        auto table = ZQCTableView::create({0, 0, 768, 1024}, ui::TableViewStyle::Plain);
        table->setZqDataSource(dataSource);
        int64_t before = benchsupport::allocationCount();
        table->reloadData();
        double height = table->contentSize().height;
        for (double offset = 0; offset < height; offset += 1024)
            table->setContentOffset({0, offset});
        allocated += benchsupport::allocationCount() - before;
        benchmark::DoNotOptimize(table->visibleCells().size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["allocs/row"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations() * kRows));
}
BENCHMARK(BM_ListScrollTenThousandRows)->Unit(benchmark::kMillisecond);

// Every row's height alone, as a reload asks them.
void BM_ListHeightForRow(benchmark::State& state) {
    base::RunLoop::setMainThread();
    auto dataSource = tenThousandRows();
    auto table = ZQCTableView::create({0, 0, 768, 1024}, ui::TableViewStyle::Plain);
    table->setZqDataSource(dataSource);
    int64_t allocated = 0;
    for (auto _ : state) {
        int64_t before = benchsupport::allocationCount();
        double total = 0;
        for (long row = 0; row < kRows; ++row)
            total += table->heightForRow(*table, ui::IndexPath(0, row));
        allocated += benchsupport::allocationCount() - before;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["allocs/row"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations() * kRows));
}
BENCHMARK(BM_ListHeightForRow)->Unit(benchmark::kMicrosecond);

MXPMessageManager& bus() {
    return *MXPMessageManager::sharedInstance();
}

void registerEchoTask(int64_t cmd) {
    bus().registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
        cmd, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            return std::make_shared<MXPCustomResponsedMessage>(message, base::Value());
        }));
}

// One send with `range(0)` listeners on the answered command.
void BM_BusSend(benchmark::State& state) {
    base::RunLoop::setMainThread();
    bus().resetForTesting();
    registerEchoTask(3001001);
    int64_t heard = 0;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto listener = std::make_shared<MXPCustomMessageListener>(
            3001001, [&heard](const std::shared_ptr<MXPResponsedMessage>&) { ++heard; });
        listener->tag = i % 7;
        bus().addListener(listener);
    }
    auto request = std::make_shared<MXPCustomRequestMessage>(3001001, base::Value());
    int64_t before = benchsupport::allocationCount();
    for (auto _ : state)
        bus().sendRequestMessage(request);
    state.counters["allocs/send"] =
        benchmark::Counter(static_cast<double>(benchsupport::allocationCount() - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(heard);
    bus().resetForTesting();
}
BENCHMARK(BM_BusSend)->Arg(0)->Arg(10)->Arg(100);

// A screen's destruction: removing its listeners by tag when 500 commands
// each have listeners of several owners.
void BM_BusRemoveListenerByTag(benchmark::State& state) {
    base::RunLoop::setMainThread();
    bus().resetForTesting();
    constexpr int64_t kCommands = 500;
    constexpr int64_t kOwners = 4;
    auto addAll = [] {
        for (int64_t cmd = 0; cmd < kCommands; ++cmd) {
            for (int64_t owner = 1; owner <= kOwners; ++owner) {
                auto listener = std::make_shared<MXPCustomMessageListener>(3002000 + cmd, nullptr);
                listener->tag = owner;
                bus().addListener(listener);
            }
        }
    };
    addAll();
    for (auto _ : state) {
        bus().removeListenerByTag(2);
        state.PauseTiming();
        bus().resetForTesting();
        addAll();
        state.ResumeTiming();
    }
    bus().resetForTesting();
}
BENCHMARK(BM_BusRemoveListenerByTag)->Unit(benchmark::kMicrosecond);

} // namespace
