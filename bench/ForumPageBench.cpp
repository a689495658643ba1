// The forum page from a reply's bytes to its laid-out rows: the sample
// forum's 90 threads in one page answer (301001, the protobuf form the peer
// serves), decoded through the page's wire transform, merged into a fresh
// ZQCFrsModel, bound as ZQCBaOrgDataSource rows and every row's height asked
// as the list asks it, with real fonts; each step beside the raw protobuf
// parse of the same bytes; the laid-out rows also beside that parse plus a
// raw Pango measure of the same texts in the same fonts at the same width.
// And the heap a loaded page holds.
#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/forum/ZQCFrsModel.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCItemRegistry.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"
#include "app/wire/ZQCWireSchema.h"

#include "platform/base/AppHome.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/PangoTextEngineContext.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/view/Screen.h"

#include "peer/ProtobufCommands.h"
#include "peer/SampleForum.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <google/protobuf/message.h>
#include <pango/pangocairo.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using peer::SampleForum;

constexpr const char* kForumPagePictureBase = "http://img.example.com/pic/";

// The sample forum's three pages as one page answer: page 1's forum head and
// page record, then the threads of all three pages in list order (the two
// top threads first) and their authors, each once.
std::shared_ptr<base::Dictionary> allThreadsOnOnePage() {
    const SampleForum forum;
    const base::Value first = forum.pageData(1, SampleForum::kPageSize, kForumPagePictureBase);
    auto data = first.dictionary();
    auto threads = data->lookup("thread_list").array();
    auto users = data->lookup("user_list").array();
    std::set<int64_t> authors;
    for (const auto& user : *users)
        authors.insert(user.dictionary()->get("id").int64Value());
    for (int pn = 2; pn <= SampleForum::kPageCount; ++pn) {
        const base::Value pageData = forum.pageData(pn, SampleForum::kPageSize, kForumPagePictureBase);
        auto page = pageData.dictionary();
        for (const auto& thread : *page->lookup("thread_list").array())
            threads->add(thread);
        for (const auto& user : *page->lookup("user_list").array())
            if (authors.insert(user.dictionary()->get("id").int64Value()).second)
                users->add(user);
    }
    return data;
}

// The Pango engine, noting while asked to each text it sets and its font:
// the texts a load measures, for the raw side to measure the same.
class NotingTextEngine : public ui::TextEngine {
public:
    bool hasFontFamily(std::string_view name) const override { return pango_.hasFontFamily(name); }
    ui::FontMetrics metrics(const ui::Font& font) const override { return pango_.metrics(font); }
    std::vector<double> characterAdvances(std::string_view text, const ui::Font& font) const override {
        if (noting)
            noted.emplace_back(std::string(text), font);
        return pango_.characterAdvances(text, font);
    }

    mutable bool noting = false;
    mutable std::vector<std::pair<std::string, ui::Font>> noted;

private:
    ui::PangoTextEngine pango_;
};

struct ForumPageFixture {
    zqbench::BenchFolder home{"zequa-forumbench"};
    std::string bytes;
    const google::protobuf::Descriptor* reply = nullptr;
    // The list the rows' heights are asked through, made once as the page
    // makes its list once.
    std::shared_ptr<ZQCTableView> table;
    std::shared_ptr<NotingTextEngine> engine = std::make_shared<NotingTextEngine>();

    ForumPageFixture() {
        base::RunLoop::setMainThread();
        base::AppHome::setCurrent(base::AppHome::open(home.path()).ensureOk());
        ui::Screen::setMainProfile(ui::DeviceProfile{});
        ui::TextEngine::setCurrent(engine);
        registerItemClasses();
        ZQCIDLTransformFactory::registerCommandTransforms();
        auto transform = std::dynamic_pointer_cast<ZQCIDLBaseTransform>(
            ZQCIDLTransformFactory::createIDLTransFormWith(ZQCFrsModel::kPageCommand));
        if (!transform)
            std::abort();
        reply = transform->row().reply;
        // The peer's own path from a reply's JSON form to its message bytes.
        auto envelope = base::Dictionary::create(
            {{"error", base::Dictionary::create({{"errorno", 0}})}, {"data", base::Value(allThreadsOnOnePage())}});
        auto json = base::Json::write(base::Value(envelope));
        auto message = json ? peer::ProtobufCommands::replyBytes(ZQCFrsModel::kPageCommand, *json) : std::nullopt;
        if (!message)
            std::abort();
        bytes = std::move(*message);
        table =
            ZQCTableView::create({0, 0, static_cast<double>(ZQCScreenWidth()), static_cast<double>(ZQCScreenHeight())},
                                 ui::TableViewStyle::Plain);
    }

    std::span<const uint8_t> span() const { return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}; }
};

// How far a load goes; each step includes those before it.
enum class ForumPageStep { Items, Merge, Rows, Heights };

// What a load leaves alive: the page answer (the reply's dictionary form
// released), and from the merge on the model, then the rows.
struct LoadedForumPage {
    std::shared_ptr<ZQCFrsDataListItem> answer;
    std::shared_ptr<ZQCFrsModel> model;
    std::shared_ptr<ZQCBaOrgDataSource> rows;
    size_t rowCount = 0;
    double height = 0;
};

LoadedForumPage loadForumPage(const ForumPageFixture& f, ForumPageStep last) {
    LoadedForumPage page;
    // The request's own decode: the command's transform from the factory.
    auto decoded = ZQCMsgDecodeAndEncode::decodeDataWith(f.span(), static_cast<int32_t>(ZQCFrsModel::kPageCommand));
    page.answer = decoded ? decoded->lookup("data").objectAs<ZQCFrsDataListItem>() : nullptr;
    if (!page.answer || last == ForumPageStep::Items)
        return page;
    // The model's merge of a first answer, as ZQCFrsModelMerge does it; the
    // first page's copy to the disk cache is left out.
    page.model = ZQCFrsModel::create();
    page.model->handleDataCore(page.answer, false);
    page.model->handleColorEgg(page.answer);
    if (last == ForumPageStep::Merge)
        return page;
    page.rows = ZQCBaOrgDataSource::create();
    page.rows->bindBaOrgData(page.model);
    page.rowCount = page.rows->sections().empty() ? 0 : page.rows->sections().front()->items().size();
    if (last == ForumPageStep::Rows)
        return page;
    // Every row's height from its cell class, as the list asks for it.
    f.table->setZqDataSource(page.rows);
    for (size_t row = 0; row < page.rowCount; ++row)
        page.height += f.table->heightForRow(*f.table, ui::IndexPath(0, static_cast<long>(row)));
    return page;
}

// Made once; checks that the answer carries the 90 threads and every row
// gets a height, so no step measures an empty page.
const ForumPageFixture& forumPageFixture() {
    static const auto* shared = [] {
        auto* fixture = new ForumPageFixture();
        const auto page = loadForumPage(*fixture, ForumPageStep::Heights);
        const size_t threads = page.answer && page.answer->threadList ? page.answer->threadList->count() : 0;
        const size_t listed = page.model ? page.model->frsList()->count() + page.model->topList()->count() : 0;
        if (threads != SampleForum::kThreadCount || listed != threads || page.rowCount <= threads || page.height <= 0) {
            std::fprintf(stderr, "forum page: %zu threads, %zu listed, %zu rows, height %g\n", threads, listed,
                         page.rowCount, page.height);
            std::abort();
        }
        return fixture;
    }();
    return *shared;
}

// The raw side of the laid-out rows: every text a load sets, noted once with
// its font, measured by Pango itself (a layout each, wrapping between
// characters at the thread rows' text width, the screen's less both
// margins) on a context set up as the engine's.
struct RawMeasure {
    ui::PangoTextEngineContext pango;
    std::vector<std::pair<std::string, ui::FontDescriptionPtr>> texts;
    // The same texts with the client's fonts.
    std::vector<std::pair<std::string, ui::Font>> noted;
    int width = 0;
};

RawMeasure& rawMeasure() {
    static auto* shared = [] {
        const auto& f = forumPageFixture();
        auto* raw = new RawMeasure();
        f.engine->noted.clear();
        f.engine->noting = true;
        const auto page = loadForumPage(f, ForumPageStep::Heights);
        f.engine->noting = false;
        for (const auto& [text, font] : f.engine->noted) {
            raw->texts.emplace_back(text, raw->pango.description(font));
            // Both sides set the same text alike: the client's advances add
            // up to the width Pango gives the text on one line.
            double advanced = 0;
            for (double advance : f.engine->characterAdvances(text, font))
                advanced += advance;
            PangoLayout* line = pango_layout_new(raw->pango.context());
            pango_layout_set_font_description(line, raw->texts.back().second.get());
            pango_layout_set_single_paragraph_mode(line, TRUE);
            pango_layout_set_text(line, text.data(), static_cast<int>(text.size()));
            int lineWidth = 0;
            pango_layout_get_size(line, &lineWidth, nullptr);
            g_object_unref(line);
            if (std::abs(advanced - static_cast<double>(lineWidth) / PANGO_SCALE) > 1e-6) {
                std::fprintf(stderr, "forum page: \"%s\" advances %g, one line %g\n", text.c_str(), advanced,
                             static_cast<double>(lineWidth) / PANGO_SCALE);
                std::abort();
            }
        }
        raw->noted = f.engine->noted;
        raw->width = static_cast<int>((ZQCScreenWidth() - 24) * PANGO_SCALE);
        if (raw->texts.empty() || page.height <= 0)
            std::abort();
        return raw;
    }();
    return *shared;
}

// The height of every noted text as Pango sets it.
double measureRaw(RawMeasure& raw) {
    double height = 0;
    PangoContext* context = raw.pango.context();
    for (const auto& [text, description] : raw.texts) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, description.get());
        pango_layout_set_width(layout, raw.width);
        pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        int width = 0;
        int textHeight = 0;
        pango_layout_get_size(layout, &width, &textHeight);
        height += static_cast<double>(textHeight) / PANGO_SCALE;
        g_object_unref(layout);
    }
    return height;
}

// The yardstick: the raw parse of the same bytes into a dynamic message of
// the reply.
void BM_ForumPageRawParse(benchmark::State& state) {
    const auto& f = forumPageFixture();
    const auto& schema = ZQCWireSchema::shared();
    for (auto _ : state) {
        auto message = schema.newMessage(*f.reply);
        benchmark::DoNotOptimize(message->ParseFromString(f.bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
    state.counters["reply_bytes"] = static_cast<double>(f.bytes.size());
}
BENCHMARK(BM_ForumPageRawParse);

// The raw Pango measure alone, and the laid-out rows' yardstick: the raw
// parse and the raw measure in one pass.
void BM_ForumPageRawMeasure(benchmark::State& state) {
    auto& raw = rawMeasure();
    for (auto _ : state)
        benchmark::DoNotOptimize(measureRaw(raw));
    state.counters["texts"] = static_cast<double>(raw.texts.size());
}
BENCHMARK(BM_ForumPageRawMeasure);

// The client's side of the raw measure: the same texts in the same fonts,
// each set by the text engine as the rows set them (wrapped between
// characters at the same width), its height read.
void BM_ForumPageClientMeasure(benchmark::State& state) {
    const auto& f = forumPageFixture();
    auto& raw = rawMeasure();
    const double width = static_cast<double>(raw.width) / PANGO_SCALE;
    for (auto _ : state) {
        double height = 0;
        for (const auto& [text, font] : raw.noted)
            height += f.engine->sizeOfText(text, font, {width, 0}, ui::LineBreakMode::CharWrap).height;
        benchmark::DoNotOptimize(height);
    }
    state.counters["texts"] = static_cast<double>(raw.noted.size());
}
BENCHMARK(BM_ForumPageClientMeasure);

void BM_ForumPageRawParseAndMeasure(benchmark::State& state) {
    const auto& f = forumPageFixture();
    auto& raw = rawMeasure();
    const auto& schema = ZQCWireSchema::shared();
    for (auto _ : state) {
        auto message = schema.newMessage(*f.reply);
        benchmark::DoNotOptimize(message->ParseFromString(f.bytes));
        benchmark::DoNotOptimize(measureRaw(raw));
    }
}
BENCHMARK(BM_ForumPageRawParseAndMeasure);

void measureForumPage(benchmark::State& state, ForumPageStep last) {
    const auto& f = forumPageFixture();
    for (auto _ : state) {
        auto page = loadForumPage(f, last);
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_ForumPageToItems(benchmark::State& state) {
    measureForumPage(state, ForumPageStep::Items);
}
BENCHMARK(BM_ForumPageToItems);

void BM_ForumPageMerged(benchmark::State& state) {
    measureForumPage(state, ForumPageStep::Merge);
}
BENCHMARK(BM_ForumPageMerged);

void BM_ForumPageRows(benchmark::State& state) {
    measureForumPage(state, ForumPageStep::Rows);
}
BENCHMARK(BM_ForumPageRows);

void BM_ForumPageRowHeights(benchmark::State& state) {
    measureForumPage(state, ForumPageStep::Heights);
}
BENCHMARK(BM_ForumPageRowHeights);

// The memory a loaded page holds (model, items, rows with their heights) once
// the reply's dictionary form is gone: the heap in use (glibc's count of
// allocated bytes, headers included) with the page alive, less the heap in
// use before the load. Reported as counters, beside the reply's size.
void BM_ForumPageMemory(benchmark::State& state) {
    const auto& f = forumPageFixture();
    double held = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto page = loadForumPage(f, ForumPageStep::Heights);
        const size_t after = mallinfo2().uordblks;
        held = static_cast<double>(after) - static_cast<double>(before);
        benchmark::DoNotOptimize(page);
    }
    state.counters["held_bytes"] = held;
    state.counters["reply_bytes"] = static_cast<double>(f.bytes.size());
    state.counters["held_per_reply_byte"] = held / static_cast<double>(f.bytes.size());
    state.counters["rows"] = static_cast<double>(loadForumPage(f, ForumPageStep::Rows).rowCount);
}
BENCHMARK(BM_ForumPageMemory)->Iterations(20);

} // namespace
