// A group chat of 500 stored messages of mixed kinds (text, some with
// emoticons and some long, pictures, voice clips, big emoticons, a shared
// thread card now and then, system events) open in the group chat screen,
// with real fonts: the table's reload of all 500 rows (every row's height as
// the screen asks it, the rows in view dequeued and bound again) and one
// scroll step of 40 points (a frame's worth of a steady scroll) through the
// whole chat, the rows coming into view dequeued, bound and laid out. The
// goal of a step is within a frame (16 ms); the worst step of a run, in wall
// and in main-thread processor time, is a counter beside the mean.
#include "BenchFolder.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCGroupMessagesCell.h"
#include "app/media/ZQChatNetImageView.h"
#include "app/chat/ZQCIMChatController.h"
#include "app/chat/ZQCIMChatViewController.h"
#include "app/database/UserAccountData.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBManager.h"
#include "app/imstore/ZQCIMDBParser.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/items/ZQCItemRegistry.h"
#include "app/items/ZQRichTextVO.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/AppHome.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/Keychain.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

#include "peer/PictureHost.h"
#include "peer/SampleGif.h"
#include "peer/SampleMedia.h"
#include "peer/Server.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

namespace {

constexpr const char* kChatAccount = "1001";
constexpr const char* kChatGroup = "810001";
constexpr int kChatRows = 500;
// A frame's worth of a steady scroll.
constexpr double kScrollStep = 40;

// What a message of the chat is.
enum class ChatKind { Text, Emoticons, LongText, Picture, Voice, BigEmoticon, Card, System };

// Of every 50 messages of a busy group: mostly short text, a fifth of it
// with emoticons, a few long ones; pictures, voice clips and big emoticons
// now and then; one shared thread card and a few system events.
constexpr std::array<std::pair<ChatKind, int>, 8> kKindsInFifty{{{ChatKind::Text, 22},
                                                                 {ChatKind::Emoticons, 7},
                                                                 {ChatKind::LongText, 3},
                                                                 {ChatKind::Picture, 6},
                                                                 {ChatKind::Voice, 4},
                                                                 {ChatKind::BigEmoticon, 4},
                                                                 {ChatKind::Card, 1},
                                                                 {ChatKind::System, 3}}};

int32_t mediaTypeOf(ChatKind kind) {
    switch (kind) {
    case ChatKind::Picture:
        return ZQCIMMsgItem::kMediaPicture;
    case ChatKind::Voice:
        return ZQCIMMsgItem::kMediaVoice;
    case ChatKind::BigEmoticon:
        return ZQCIMMsgItem::kMediaBigEmoticon;
    case ChatKind::Card:
        return ZQCIMMsgItem::kMediaShare;
    case ChatKind::System:
        return ZQCIMMsgItem::kMediaSystem;
    default:
        return ZQCIMMsgItem::kMediaText;
    }
}

// The kinds of the 500 in chat order: each 50 holds the counts above, in an
// order a fixed generator draws.
std::vector<ChatKind> chatKinds() {
    std::vector<ChatKind> kinds;
    uint32_t draw = 2463534242u;
    auto next = [&] {
        draw ^= draw << 13;
        draw ^= draw >> 17;
        draw ^= draw << 5;
        return draw;
    };
    while (kinds.size() < static_cast<size_t>(kChatRows)) {
        std::vector<ChatKind> fifty;
        for (const auto& [kind, count] : kKindsInFifty)
            fifty.insert(fifty.end(), static_cast<size_t>(count), kind);
        for (size_t i = fifty.size(); i > 1; --i)
            std::swap(fifty[i - 1], fifty[next() % i]);
        kinds.insert(kinds.end(), fifty.begin(), fifty.end());
    }
    kinds.resize(kChatRows);
    return kinds;
}

struct ChatMember {
    const char* uid;
    const char* name;
};
// The account writes one message in six.
constexpr std::array<ChatMember, 6> kMembers{{{"70", "小林"},
                                              {"71", "阿青"},
                                              {"72", "Mia"},
                                              {kChatAccount, "我"},
                                              {"73", "山风"},
                                              {"74", "老周的相机"}}};

constexpr std::array<const char*, 10> kShortTexts{
    "周末的读书会还去吗？", "去！这次读哪本？", "上次说好读《百年孤独》，我已经看到一半了", "那我得抓紧了",
    "我带点心过去", "See you all on Saturday", "好的", "几点集合？", "地铁二号线出口见", "收到，谢谢大家"};

constexpr std::array<const char*, 3> kLongTexts{
    "昨天在湖边拍日落，光线一直在变，前半小时是暖黄色，后来云层压下来，整片天空变成了紫红色。"
    "我用的是广角镜头，三脚架放得很低，前景的芦苇刚好挡住了一部分水面，构图比我预想的还要好，回去再整理一下发给大家看。",
    "关于下个月的活动，我整理了一下大家的意见：一是时间定在第二个周六的下午，二是地点还在老地方，"
    "三是每个人带一本自己最近读过的书，做五分钟的分享。如果有不同意见，今晚之前在群里说一下，我明天统一发通知。",
    "Has anyone tried the new lens on a crop body? I am wondering whether the focal length still works for street "
    "photography, or whether it gets too tight indoors. Any sample shots would help a lot before I decide."};

// A text element and an emoticon element as a sent message carries them.
std::string textElement(const std::string& text) {
    return R"({"type":"0","text":")" + text + R"("})";
}
std::string emoticonElement(int number, const char* face) {
    return R"({"type":"2","text":"image_editoricon)" + std::to_string(number) + R"(","c":")" + face + R"("})";
}

// The content column of message `n` of `kind`, its pictures on `pictures`.
std::string contentOf(ChatKind kind, int n, const std::string& pictures) {
    switch (kind) {
    case ChatKind::Text:
        return "[" + textElement(kShortTexts[static_cast<size_t>(n) % kShortTexts.size()]) + "]";
    case ChatKind::Emoticons:
        return "[" + textElement("哈哈，太好了") + "," + emoticonElement(2, "哈哈") + "," +
               textElement(kShortTexts[static_cast<size_t>(n) % kShortTexts.size()]) + "," +
               emoticonElement(1, "呵呵") + "," + emoticonElement(13, "真棒") + "]";
    case ChatKind::LongText:
        return "[" + textElement(kLongTexts[static_cast<size_t>(n) % kLongTexts.size()]) + "]";
    case ChatKind::Picture: {
        const std::string name = "chat-" + std::to_string(n % 4);
        const bool wide = n % 2 == 0;
        return R"([{"type":"3","src":")" + pictures + name + R"(-small.jpg","big_src":")" + pictures + name +
               R"(.jpg","bsize":")" + (wide ? "200,150" : "150,200") + R"(","big_size":")" +
               (wide ? "800,600" : "600,800") + R"("}])";
    }
    case ChatKind::Voice:
        return R"([{"type":"10","during_time":")" + std::to_string(2 + n % 20) +
               R"(","voice_md5":"5f1a3c0e9b7d2a4c6e8f0a1b3c5d7e)" + std::to_string(10 + n % 90) + R"("}])";
    case ChatKind::BigEmoticon:
        return R"([{"type":"11","url_s":")" + pictures + R"(face-s.gif","url_d":")" + pictures +
               R"(face.gif","packet_name":"sample","pid":"1","face_name":"ok","size_width":"120","size_height":"120"}])";
    case ChatKind::Card:
        return R"([[{"type":"0","text":"推荐一篇评测"}],"1",{"title":"新镜头评测：街头与室内各拍了一百张","link":)"
               R"("http://forum.example.com/p/3005","pic":")" +
               pictures + R"(share.jpg"}])";
    case ChatKind::System:
        return R"({"eventId":"105","userMsg":"山风邀请小雨加入了本群","eventParam":{"groupId":")" +
               std::string(kChatGroup) + R"(","userId":"75"}})";
    }
    return "[]";
}

const char* msgTypeOf(ChatKind kind) {
    switch (kind) {
    case ChatKind::Picture:
        return "2";
    case ChatKind::Voice:
        return "3";
    case ChatKind::BigEmoticon:
        return "4";
    case ChatKind::Card:
        return "9";
    case ChatKind::System:
        return "11";
    default:
        return "1";
    }
}

// The chat's message `n` (from 1) as the store keeps it.
std::shared_ptr<ZQCIMMsgItem> chatMessage(int n, ChatKind kind, const std::string& pictures, int64_t createTime) {
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->msgId = item->recordId = std::to_string(100000 + n * 10);
    item->groupId = kChatGroup;
    item->msgType = msgTypeOf(kind);
    const ChatMember& member = kMembers[static_cast<size_t>(n * 7 + n / 3) % kMembers.size()];
    item->userId = kind == ChatKind::System ? "0" : member.uid;
    item->content = contentOf(kind, n, pictures);
    if (kind == ChatKind::Voice)
        item->duration = std::to_string(2 + n % 20);
    item->createTime = std::to_string(createTime);
    item->sendingStatus = ZQCIMMsgItem::kStatusDelivered;
    if (kind != ChatKind::System) {
        item->userInfo = std::make_shared<ZQCIMMsgUserItem>();
        item->userInfo->userId = member.uid;
        item->userInfo->userName = member.name;
        item->userInfo->portrait = std::string("avatar-") + member.uid + ".jpg";
        item->userInfo->sex = n % 2 ? "1" : "2";
    }
    return item;
}

// Runs the main loop until `done`, for at most half a minute.
template <class Done> bool spinChatLoop(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        base::RunLoop::main().runOnce(0.001);
    }
    return true;
}

[[noreturn]] void chatSetupFailed(const std::string& what) {
    std::fprintf(stderr, "chat scroll bench: %s\n", what.c_str());
    std::abort();
}

// The open chat and what it stands on: an app home, the account logged in,
// its IM database holding the 500, the pictures on an in-process picture
// host, the group chat screen pushed in a shown window with real fonts.
struct ChatScrollFixture {
    zqbench::BenchFolder home{"zequa-chatscrollbench"};
    peer::Server server;
    std::shared_ptr<peer::PictureHost> pictureHost;
    std::shared_ptr<ZQCIMDB> db;
    std::vector<ChatKind> kinds = chatKinds();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ZQCIMChatViewController> screen;
    // The scroll's place between runs: where it stands and which way it goes.
    double scrollY = 0;
    double scrollDirection = 1;

    ChatScrollFixture() {
        base::RunLoop::setMainThread();
        base::AppHome::setCurrent(base::AppHome::open(home.path()).ensureOk());
        base::UserDefaults::openStandard((home.path() / "Library" / "Preferences").string());
        services::KeychainOptions keychain;
        keychain.folder = home.path() / "Library" / "Keychain";
        // The bench's own key, never the user's.
        keychain.key.secretService = false;
        keychain.key.folder = home.path() / "key";
        services::Keychain::setShared(std::make_shared<services::Keychain>(keychain));
        ui::Screen::setMainProfile(ui::DeviceProfile{});
        ui::TextEngine::setCurrent(std::make_shared<ui::PangoTextEngine>());
        registerItemClasses();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        servePictures();
        logIn();
        storeChat();
        openChat();
        checkRows();
    }

    ui::TableView& table() const { return *screen->tableView(); }

    void servePictures() {
        if (!server.start().ok())
            chatSetupFailed("the picture host did not start");
        pictureHost = peer::PictureHost::install(server);
        for (int i = 0; i < 4; ++i) {
            const auto seed = static_cast<uint32_t>(i + 1);
            pictureHost->add("chat-" + std::to_string(i) + "-small.jpg", {peer::SampleMedia::jpeg(200, 150, seed)});
            pictureHost->add("chat-" + std::to_string(i) + ".jpg", {peer::SampleMedia::jpeg(800, 600, seed)});
        }
        pictureHost->add("share.jpg", {peer::SampleMedia::jpeg(240, 240, 9)});
        pictureHost->add("face-s.gif", {peer::SampleGif::bouncingDisc(120, 3), "image/gif"});
        pictureHost->add("face.gif", {peer::SampleGif::bouncingDisc(240, 3), "image/gif"});
        for (const auto& member : kMembers)
            pictureHost->add(std::string("avatar-") + member.uid + ".jpg",
                             {peer::SampleMedia::jpeg(80, 80, static_cast<uint32_t>(std::atoi(member.uid)))});
        // Avatars load from the small-photo host of the settings sync.
        auto sync = std::make_shared<SyncData>();
        sync->userSmallPhotoHost = peer::PictureHost::urlOf(server, "");
        ZQCSyncSettings::getInstance()->syncData = sync;
    }

    void logIn() {
        auto account = std::make_shared<UserAccountData>();
        account->uID = kChatAccount;
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
        auto& scheduler = ZQCIMDBManager::sharedInstance()->asynDB();
        db = std::dynamic_pointer_cast<ZQCIMDB>(scheduler.db());
        if (!db) {
            db = std::make_shared<ZQCIMDB>(home.path() / "chat.sqlite");
            ZQCIMDBManager::sharedInstance()->setNewDBInstance(db);
        }
    }

    // The 500 written as the store writes pulled messages; a pause long
    // enough for a time label every ten or so.
    void storeChat() {
        const std::string pictures = peer::PictureHost::urlOf(server, "");
        const ZQCIMDBGroupMsgParser parser;
        bool stored = true;
        ZQCIMDBManager::sharedInstance()->asynDB().queue()->sync([&] {
            auto tableName = db->dynamicTableNameWithType("group", kChatGroup);
            stored = tableName && db->dynamicCreateTableWithType("group", kChatGroup);
            int64_t time = 1418000000;
            for (int n = 1; stored && n <= kChatRows; ++n) {
                time += n % 11 == 0 ? 900 : 15 + n % 40;
                auto row = parser.dictionaryFromItem(
                    base::Value(chatMessage(n, kinds[static_cast<size_t>(n - 1)], pictures, time)));
                stored = row && db->insertNewRowInTable(*tableName, *row);
            }
            db->sync();
        });
        if (!stored)
            chatSetupFailed("the messages were not stored");
    }

    // The group chat screen as the chat opener makes it, reading the whole
    // chat in its first load, pushed and loaded.
    void openChat() {
        window = ui::Window::create();
        navigation = ui::NavigationController::create(ui::ViewController::create());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        screen = ZQCIMChatController::createChatViewController(1, kChatGroup);
        if (!screen)
            chatSetupFailed("no group chat screen");
        screen->setChatObjName("读书会");
        screen->setLoadFromStorageStep(kChatRows);
        navigation->pushViewController(screen, false);
        const bool loaded = spinChatLoop([&] {
            window->layoutIfNeeded();
            return table().numberOfRows(0) == kChatRows && !table().visibleCells().empty();
        });
        if (!loaded)
            chatSetupFailed("the chat showed " + std::to_string(table().numberOfRows(0)) + " rows, not " +
                            std::to_string(kChatRows));
    }

    std::shared_ptr<ZQCIMMsgItem> item(long row) const {
        return screen->bubbleDataForRowAtIndexPath(ui::IndexPath(0, row));
    }

    double minOffset() const { return table().minimumContentOffset().y; }
    double maxOffset() const { return table().maximumContentOffset().y; }

    // Every row is the message stored at its place, of the kind it was
    // stored as, and stands as high as the screen's height rule makes it;
    // every cell that shows while the chat is scrolled through is a message
    // cell bound to its row's message, as high as its row. The scroll also
    // leaves the pictures loaded, as a person's first scroll leaves them.
    void checkRows() {
        double total = 0;
        for (long row = 0; row < kChatRows; ++row) {
            const auto message = item(row);
            const ChatKind kind = kinds[static_cast<size_t>(row)];
            if (!message || message->recordId != std::to_string(100000 + (row + 1) * 10))
                chatSetupFailed("row " + std::to_string(row) + " is not its stored message");
            if (message->mediaType != mediaTypeOf(kind))
                chatSetupFailed("row " + std::to_string(row) + " shows as kind " +
                                std::to_string(message->mediaType) + ", stored as " +
                                std::to_string(mediaTypeOf(kind)));
            const double height = table().rectForRow(ui::IndexPath(0, row)).height();
            const double rule = ZQCGroupMessagesCell::rowHeight(message.get(), screen->messageStyleForRowAtIndexPath(
                                                                                   ui::IndexPath(0, row)));
            if (!(height > 0) || std::abs(height - rule) > 1e-9)
                chatSetupFailed("row " + std::to_string(row) + " stands " + std::to_string(height) +
                                " high, its rule says " + std::to_string(rule));
            if (mediaTypeOf(kind) == ZQCIMMsgItem::kMediaText &&
                (!message->iRichTextVO || !(message->iRichTextVO->richTextHight > 0)))
                chatSetupFailed("text row " + std::to_string(row) + " was not measured");
            total += height;
        }
        if (total < table().bounds().height() * 10)
            chatSetupFailed("the chat is too short to scroll through");
        long seen = 0;
        for (double y = minOffset();; y = std::min(y + kScrollStep, maxOffset())) {
            step(y);
            base::RunLoop::main().runOnce(0);
            for (const auto& path : table().indexPathsForVisibleRows()) {
                auto cell = std::dynamic_pointer_cast<ZQCGroupMessagesCell>(table().cellForRow(path));
                if (!cell || cell->cellData() != item(path.row()) ||
                    std::abs(cell->frame().height() - table().rectForRow(path).height()) > 1e-9)
                    chatSetupFailed("the cell of row " + std::to_string(path.row()) + " is not its message's");
                seen = std::max(seen, path.row() + 1);
            }
            if (y >= maxOffset())
                break;
        }
        if (seen != kChatRows)
            chatSetupFailed("the scroll showed " + std::to_string(seen) + " rows");
        // Back at the end, the pictures in view arrive from the host.
        scrollY = maxOffset();
        step(scrollY);
        const bool arrived = spinChatLoop([&] {
            for (const auto& cell : table().visibleCells()) {
                auto row = std::dynamic_pointer_cast<ZQCGroupMessagesCell>(cell);
                if (!row || !row->cellData() || row->cellData()->mediaType != ZQCIMMsgItem::kMediaPicture)
                    continue;
                if (!row->bubbleView()->imageView() || !row->bubbleView()->imageView()->image())
                    return false;
            }
            return true;
        });
        if (!arrived)
            chatSetupFailed("the pictures in view did not arrive");
    }

    // What a frame of a scroll does: the offset moves (the rows coming into
    // view dequeued and bound, the screen told of the scroll) and the
    // window lays out what changed.
    void step(double y) {
        table().setContentOffset({0, y});
        window->layoutIfNeeded();
    }
};

ChatScrollFixture& chatScrollFixture() {
    static auto* fixture = new ChatScrollFixture();
    return *fixture;
}

void BM_ChatReload500(benchmark::State& state) {
    auto& f = chatScrollFixture();
    // Where the screen stands after its load: at the chat's end.
    f.scrollY = f.maxOffset();
    f.step(f.scrollY);
    auto& table = f.table();
    for (auto _ : state) {
        table.reloadData();
        f.window->layoutIfNeeded();
        state.PauseTiming();
        base::RunLoop::main().runOnce(0);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(table.numberOfRows(0));
    state.counters["visible"] = static_cast<double>(table.indexPathsForVisibleRows().size());
}
BENCHMARK(BM_ChatReload500)->Unit(benchmark::kMillisecond);

// The main thread's processor time so far.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Steps down to the chat's end, then up to its top, and on: every step a
// real step of a scroll. The main loop serves what arrived (pictures)
// between steps, outside the timing, as it does between frames.
void BM_ChatScrollStep(benchmark::State& state) {
    auto& f = chatScrollFixture();
    f.step(f.scrollY);
    base::RunLoop::main().runOnce(0);
    double worst = 0;
    double worstCpu = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        const double top = f.minOffset();
        const double end = f.maxOffset();
        double y = f.scrollY + f.scrollDirection * kScrollStep;
        if (y >= end || y <= top) {
            y = std::clamp(y, top, end);
            f.scrollDirection = -f.scrollDirection;
        }
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = threadCpuMs();
        f.step(y);
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, took);
        worstCpu = std::max(worstCpu, threadCpuMs() - startCpu);
        f.scrollY = y;
        ++steps;
        state.PauseTiming();
        base::RunLoop::main().runOnce(0);
        state.ResumeTiming();
    }
    state.counters["worst_step_ms"] = worst;
    // The same step's processor time on the main thread: on a loaded
    // machine the wall figure also holds the time the thread waited.
    state.counters["worst_step_cpu_ms"] = worstCpu;
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["rows"] = static_cast<double>(f.table().numberOfRows(0));
}
BENCHMARK(BM_ChatScrollStep)->Unit(benchmark::kMillisecond);

} // namespace
