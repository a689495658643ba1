#include "durability/CrashHarness.h"

#include "durability/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

namespace zqtest::durability {
namespace {

// Counters of run r start at r * kRunStride, so no run repeats a text.
constexpr int64_t kRunStride = 1'000'000;
// The writer stops by itself after this many saves, should no kill come.
constexpr int kWriterSaveLimit = 10'000;
// A kill comes after 0 to kMaxReportsBeforeKill reports, then a delay below
// kMaxKillDelayMicros.
constexpr int kMaxReportsBeforeKill = 8;
constexpr int kMaxKillDelayMicros = 4'000;

std::string keyName(int index) {
    return "k" + std::to_string(index);
}

// The text of save `counter` of `key`: the key and the counter, then a filler
// of a length and pattern that follow from the counter, so that a cut or a
// mix of two saves reads as damaged.
std::string savedText(const std::string& key, int64_t counter) {
    std::string text = key + "#" + std::to_string(counter) + "#";
    size_t length = 16 + static_cast<size_t>(counter * 7919 % 3000);
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + (static_cast<size_t>(counter) + i) % 26);
    return text;
}

// The counter of a whole text saved under `key`; nothing for any other text.
std::optional<int64_t> counterOf(const std::string& key, const std::string& text) {
    std::string prefix = key + "#";
    if (!text.starts_with(prefix))
        return std::nullopt;
    size_t end = text.find('#', prefix.size());
    int64_t counter = 0;
    if (end == std::string::npos ||
        std::from_chars(text.data() + prefix.size(), text.data() + end, counter).ptr != text.data() + end)
        return std::nullopt;
    if (savedText(key, counter) != text)
        return std::nullopt;
    return counter;
}

// What the writer reports after each save returned.
struct SaveReport {
    int64_t counter;
    int32_t key;
    int32_t saved;
};

void writeLoop(StoreAdapter& store, const ChildStart& start, int run, int fd) {
    start();
    store.open();
    for (int i = 0; i < kWriterSaveLimit; ++i) {
        SaveReport report{run * kRunStride + i, i % store.keyCount(), 0};
        std::string key = keyName(report.key);
        report.saved = store.save(key, savedText(key, report.counter)) ? 1 : 0;
        sendToTest(fd, &report, sizeof report);
    }
}

// What a reader child found under one key: its texts (none when absent),
// or the error.
struct Found {
    bool failed = false;
    std::vector<std::string> texts;
};

void sendFound(int fd, bool failed, const std::vector<std::string>& texts) {
    const uint8_t kind = failed ? 1 : 0;
    const uint32_t count = static_cast<uint32_t>(texts.size());
    sendToTest(fd, &kind, sizeof kind);
    sendToTest(fd, &count, sizeof count);
    for (const auto& text : texts) {
        const uint32_t size = static_cast<uint32_t>(text.size());
        sendToTest(fd, &size, sizeof size);
        sendToTest(fd, text.data(), text.size());
    }
}

// The whole texts of `found` by counter: nothing when one is damaged or of
// another key (`damaged` then says which).
std::optional<std::vector<int64_t>> countersOf(const std::string& key, const Found& found, std::string& damaged) {
    std::vector<int64_t> counters;
    for (const auto& text : found.texts) {
        auto counter = counterOf(key, text);
        if (!counter) {
            damaged = "damaged text of " + std::to_string(text.size()) + " bytes: \"" + text.substr(0, 40) + "...\"";
            return std::nullopt;
        }
        counters.push_back(*counter);
    }
    std::sort(counters.begin(), counters.end());
    return counters;
}

// Opens the store in a fresh child and reads every key; an empty result when
// the child did not finish (which fails the test).
std::vector<Found> readBack(StoreAdapter& store, const ChildStart& start, int keyCount) {
    ChildProcess reader([&](int fd) {
        start();
        store.open();
        for (int i = 0; i < keyCount; ++i) {
            auto loaded = store.loadEvery(keyName(i));
            if (!loaded.ok())
                sendFound(fd, true, {loaded.error().localizedDescription()});
            else
                sendFound(fd, false, loaded.value());
        }
    });
    if (!reader.started()) {
        ADD_FAILURE() << "no reader process";
        return {};
    }
    std::string bytes = reader.readToEnd();
    int status = reader.wait();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << store.name() << ": the reader " << ChildProcess::describe(status);
        return {};
    }
    std::vector<Found> found;
    size_t at = 0;
    auto u32 = [&](uint32_t& value) {
        if (at + sizeof value > bytes.size())
            return false;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return true;
    };
    while (at + 5 <= bytes.size()) {
        Found item;
        item.failed = bytes[at++] != 0;
        uint32_t count = 0;
        if (!u32(count))
            break;
        for (uint32_t i = 0, size = 0; i < count && u32(size); ++i, at += size)
            item.texts.push_back(bytes.substr(at, size));
        found.push_back(std::move(item));
    }
    if (found.size() != static_cast<size_t>(keyCount))
        ADD_FAILURE() << store.name() << ": the reader sent " << found.size() << " of " << keyCount << " keys";
    return found;
}

std::optional<long long> environmentNumber(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return std::nullopt;
    return std::strtoll(text, nullptr, 0);
}

// The damaged copies kept beside the store's database file.
size_t damagedCopies(const StoreAdapter& store) {
    auto file = store.databaseFile();
    if (!file || !std::filesystem::is_directory(file->parent_path()))
        return 0;
    const std::string stem = file->stem().string() + "-damaged-";
    const std::string extension = file->extension().string();
    size_t copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file->parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(stem) && name.ends_with(extension) && name.size() > stem.size() + extension.size() &&
            std::all_of(name.begin() + static_cast<ptrdiff_t>(stem.size()),
                        name.end() - static_cast<ptrdiff_t>(extension.size()), ::isdigit))
            ++copies;
    }
    return copies;
}

// As expectSurvivesKills, the store's database allowed `keptAside` damaged
// copies beside it.
void expectSurvivesKillsKeepingAside(StoreAdapter& store, const ChildStart& start, const KillPlan& plan,
                                     size_t keptAside) {
    // The counters of each key whose save returned.
    std::map<int, std::vector<int64_t>> reported;
    const int keyCount = store.keyCount();
    for (int run = 0; run < plan.kills; ++run) {
        uint64_t seed = plan.seed + static_cast<uint64_t>(run);
        SCOPED_TRACE(std::string(store.name()) + ", kill " + std::to_string(run + 1) + " of " +
                     std::to_string(plan.kills) + " (ZQ_DURABILITY_SEED=" + std::to_string(plan.seed) +
                     " repeats the choices; this kill's seed " + std::to_string(seed) + ")");
        std::mt19937_64 random(seed);
        int reportsBeforeKill = static_cast<int>(random() % (kMaxReportsBeforeKill + 1));
        auto delay = std::chrono::microseconds(random() % kMaxKillDelayMicros);

        ChildProcess writer([&](int fd) { writeLoop(store, start, run, fd); });
        ASSERT_TRUE(writer.started());
        std::vector<SaveReport> reports;
        SaveReport report{};
        while (static_cast<int>(reports.size()) < reportsBeforeKill && writer.read(&report, sizeof report))
            reports.push_back(report);
        // The delay is what moves the kill into a save; nothing here depends
        // on how long it really took.
        std::this_thread::sleep_for(delay);
        writer.kill();
        while (writer.read(&report, sizeof report))
            reports.push_back(report);
        int status = writer.wait();
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            ADD_FAILURE() << "the writer " << ChildProcess::describe(status) << " before the kill";
        for (const SaveReport& saved : reports) {
            if (saved.saved)
                reported[saved.key].push_back(saved.counter);
            else
                ADD_FAILURE() << "save " << saved.counter << " of " << keyName(saved.key) << " failed";
        }

        auto found = readBack(store, start, keyCount);
        ASSERT_EQ(found.size(), static_cast<size_t>(keyCount));
        for (int key = 0; key < keyCount; ++key) {
            const Found& item = found[key];
            std::string name = keyName(key);
            ASSERT_FALSE(item.failed) << name << " could not be read: " << (item.texts.empty() ? "" : item.texts[0]);
            std::string damaged;
            auto counters = countersOf(name, item, damaged);
            ASSERT_TRUE(counters) << name << " reads as " << damaged;
            for (int64_t counter : *counters)
                ASSERT_EQ(counter % kRunStride % keyCount, key) << name << " holds a save of another key";
            const auto& returned = reported[key];
            if (store.keptSaves() == 1) {
                ASSERT_LE(counters->size(), 1u) << name << " holds more than its newest save";
                if (counters->empty()) {
                    ASSERT_TRUE(returned.empty()) << name << " lost: save " << returned.back() << " had returned";
                    continue;
                }
                // A later save may have reached the disk just before the kill.
                if (!returned.empty()) {
                    ASSERT_GE(counters->front(), returned.back()) << name << " went back to an earlier save";
                }
                continue;
            }
            // Every save that returned is there, unless the store kept as
            // many newer ones as it promises.
            for (int64_t counter : returned) {
                if (std::binary_search(counters->begin(), counters->end(), counter))
                    continue;
                const auto newer = counters->end() - std::upper_bound(counters->begin(), counters->end(), counter);
                ASSERT_GE(newer, store.keptSaves())
                    << name << " lost save " << counter << " with " << newer << " newer saves kept";
            }
        }
        ASSERT_LE(damagedCopies(store), keptAside) << store.name() << ": a kill left the database damaged";
        if (testing::Test::HasFailure())
            return;
    }
}

} // namespace

base::Result<std::vector<std::string>> StoreAdapter::loadEvery(const std::string& key) {
    BASE_TRY_ASSIGN(auto text, load(key));
    if (!text)
        return std::vector<std::string>();
    return std::vector<std::string>{std::move(*text)};
}

KillPlan KillPlan::fromEnvironment() {
    KillPlan plan;
    if (auto kills = environmentNumber("ZQ_DURABILITY_KILLS"); kills && *kills > 0)
        plan.kills = static_cast<int>(*kills);
    if (auto seed = environmentNumber("ZQ_DURABILITY_SEED"))
        plan.seed = static_cast<uint64_t>(*seed);
    return plan;
}

void expectSurvivesKills(StoreAdapter& store, const ChildStart& start, const KillPlan& plan) {
    expectSurvivesKillsKeepingAside(store, start, plan, damagedCopies(store));
}

void expectRecoversFromDamage(StoreAdapter& store, const ChildStart& start, const std::function<void()>& damage,
                              const KillPlan& plan) {
    {
        // Counters past those of the kills, so no text repeats.
        const int64_t first = (plan.kills + 1) * kRunStride;
        ChildProcess writer([&](int fd) {
            start();
            store.open();
            bool saved = true;
            for (int key = 0; key < store.keyCount(); ++key)
                saved = store.save(keyName(key), savedText(keyName(key), first + key)) && saved;
            sendToTest(fd, &saved, sizeof saved);
        });
        ASSERT_TRUE(writer.started());
        bool saved = false;
        ASSERT_TRUE(writer.read(&saved, sizeof saved));
        int status = writer.wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer " << ChildProcess::describe(status);
        ASSERT_TRUE(saved) << store.name() << ": the saves before the damage failed";
    }
    const size_t keptAside = damagedCopies(store);
    damage();
    expectSurvivesKillsKeepingAside(store, start, plan, keptAside + 1);
}

void expectFullDiskFailsCleanly(StoreAdapter& store, const ChildStart& start, bool spaceComesBack) {
    // A limit far above what the small saves write and far below the large.
    constexpr rlim_t kFileSizeLimit = 256 * 1024;
    const std::string key = keyName(0);
    const std::string before = savedText(key, 1);
    const std::string large(4 * kFileSizeLimit, 'x');
    const std::string after = savedText(key, 3);

    ChildProcess writer([&](int fd) {
        auto report = [fd](bool saved) {
            sendToTest(fd, &saved, sizeof saved);
        };
        start();
        store.open();
        report(store.save(key, before));
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        rlimit full = limit;
        full.rlim_cur = kFileSizeLimit;
        // Past the limit a write fails with EFBIG instead of killing the
        // process, as on a full disk.
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &full);
        report(store.save(key, large));
        if (!spaceComesBack)
            return;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        report(store.save(key, after));
    });
    ASSERT_TRUE(writer.started());
    std::vector<bool> saved;
    bool report = false;
    while (writer.read(&report, sizeof report))
        saved.push_back(report);
    int status = writer.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << store.name() << ": the writer " << ChildProcess::describe(status);
    std::vector<bool> expected = {true, false};
    if (spaceComesBack)
        expected.push_back(true);
    ASSERT_EQ(saved, expected) << store.name() << ": which saves reported success";

    auto found = readBack(store, start, 1);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_FALSE(found[0].failed) << store.name()
                                  << " could not be read: " << (found[0].texts.empty() ? "" : found[0].texts[0]);
    ASSERT_FALSE(found[0].texts.empty()) << store.name() << " lost the last save that succeeded";
    // The newest text is the last save that succeeded; a store of records
    // keeps the earlier ones too.
    const auto newest =
        std::max_element(found[0].texts.begin(), found[0].texts.end(), [&](const auto& a, const auto& b) {
            return counterOf(key, a).value_or(-1) < counterOf(key, b).value_or(-1);
        });
    EXPECT_EQ(*newest, spaceComesBack ? after : before)
        << store.name() << " holds \"" << newest->substr(0, 40) << "...\"";
    EXPECT_TRUE(store.keptSaves() > 1 || found[0].texts.size() == 1) << store.name();
    EXPECT_TRUE(
        std::none_of(found[0].texts.begin(), found[0].texts.end(), [&](const auto& text) { return text == large; }))
        << store.name() << " holds the save that failed";
}

} // namespace zqtest::durability
