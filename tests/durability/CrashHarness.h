#pragma once

#include "platform/base/Result.h"
#include "support/TestFiles.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zqtest::durability {

// One store under the crash harness, as a small adapter over the store's own
// calls. Every call runs in a forked child of the test, which stands for a
// fresh start of the application: open() first, then saves or loads. The
// test process itself never opens the store, so what it judges is only what
// reached the files.
class StoreAdapter {
public:
    virtual ~StoreAdapter() = default;

    virtual const char* name() const = 0;
    // Opens the store as a starting process does.
    virtual void open() {}
    // Saves `text` under `key`: true once the store says it is saved.
    virtual bool save(const std::string& key, const std::string& text) = 0;
    // The text under `key`; nothing when the store holds none; an error when
    // the store cannot be read.
    virtual base::Result<std::optional<std::string>> load(const std::string& key) = 0;
    // How many of a key's newest saves the store is sure to keep: 1 where a
    // save replaces the one before. A store that keeps each save as a record
    // of its own (messages) keeps more, and gives them all by loadEvery():
    // the driver then finds every save that returned, not only the newest.
    virtual int keptSaves() const { return 1; }
    // Every text the store holds under `key`, in any order; an error when the
    // store cannot be read. For a store that keeps one, what load() gives.
    virtual base::Result<std::vector<std::string>> loadEvery(const std::string& key);
    // The database file a store keeps everything in, for the damage cases
    // and to count the damaged copies kept beside it; nothing for stores of
    // other files.
    virtual std::optional<std::filesystem::path> databaseFile() const { return std::nullopt; }
    // How its database file is damaged between runs.
    virtual const std::vector<FileDamage>& damages() const { return databaseFileDamages(); }
    // The folder of the files a store keeps its values in (each checked on
    // reading), for the damage cases: every file in it is damaged at once.
    virtual std::optional<std::filesystem::path> keptFolder() const { return std::nullopt; }
    // How many keys the writer goes round: fewer for a store that keeps only
    // a few values and drops the oldest.
    virtual int keyCount() const { return 4; }
};

// Runs in every child before the adapter opens: what a starting process
// does before any store (the app home's standard defaults).
using ChildStart = std::function<void()>;

// How many kills a crash test makes, and the seed of their choices.
// ZQ_DURABILITY_KILLS=5000 runs the long mode; ZQ_DURABILITY_SEED=<n> repeats
// the choices of a failed run (the failure names its seed).
struct KillPlan {
    int kills = 20;
    uint64_t seed = 0x5a657175;
    static KillPlan fromEnvironment();
};

// The generic driver: a writer child saves numbered texts under the store's keys
// and reports each save that returned through a pipe; the test kills it with
// SIGKILL after a random number of reports and a random delay of
// microseconds, then a reader child opens the store afresh and sends back
// what it finds. Every reported save must be there (or a later one of its
// key), whole; no text may be damaged; the store must open, and no kill may
// leave a database damaged (a damaged copy kept aside). The store keeps its
// files from kill to kill, so later runs start on what earlier kills left.
// Failures are gtest failures naming the store and the seed.
void expectSurvivesKills(StoreAdapter& store, const ChildStart& start, const KillPlan& plan);

// A store whose file was damaged between runs: a writer child first saves
// under every key, then `damage` changes the file while no child runs, and
// the kills of expectSurvivesKills follow, the first of them possibly inside
// the recovery. What was saved before the damage may be gone; everything
// saved after it must be there, nothing may read damaged, and the damaged
// file is kept aside once at most.
void expectRecoversFromDamage(StoreAdapter& store, const ChildStart& start, const std::function<void()>& damage,
                              const KillPlan& plan);

// A full disk: the child saves a small text, then with the file size limit
// (RLIMIT_FSIZE, SIGXFSZ ignored) below what the next save needs saves a
// large one, which must report failure without crashing; with
// `spaceComesBack` the limit is lifted and a third, small save must succeed.
// A reader child then finds the last save that succeeded.
void expectFullDiskFailsCleanly(StoreAdapter& store, const ChildStart& start, bool spaceComesBack);

} // namespace zqtest::durability
