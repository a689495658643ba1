// Framework storage saves and loads beside raw SQLite and raw file writes of
// the same bytes, so the ratio shows what the storage layer itself costs.

#include "BenchFolder.h"
#include "mxp/core/storage/MXPStorage.h"
#include "platform/base/AppHome.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// One app home for the whole run, removed when the run ends.
const std::filesystem::path& benchHome() {
    static const zqbench::BenchFolder home("zequa-bench");
    static const bool current = [] {
        base::AppHome::setCurrent(base::AppHome::open(home.path()).ensureOk());
        return true;
    }();
    (void)current;
    return home.path();
}

base::Data payload(size_t size) {
    base::Data bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    return bytes;
}

constexpr int kKeys = 64;

std::string keyFor(int64_t i) {
    return "key-" + std::to_string(i % kKeys);
}

// Every save writes bytes that differ from what the key held: an identical
// update lets SQLite skip the write, which is no honest measure of a save.
void vary(base::Data& bytes, int64_t i) {
    for (size_t k = 0; k < sizeof i && k < bytes.size(); ++k)
        bytes[k] = static_cast<uint8_t>(i >> (8 * k));
}

void BM_StorageSave(benchmark::State& state) {
    benchHome();
    MXPStorage storage("bench_save_" + std::to_string(state.range(1)), static_cast<int32_t>(state.range(1)));
    auto bytes = payload(static_cast<size_t>(state.range(0)));
    int64_t i = 0;
    for (auto _ : state) {
        vary(bytes, i);
        storage.saveData(bytes, keyFor(i++)).ensureOk();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_StorageLoad(benchmark::State& state) {
    benchHome();
    MXPStorage storage("bench_load_" + std::to_string(state.range(1)), static_cast<int32_t>(state.range(1)));
    auto bytes = payload(static_cast<size_t>(state.range(0)));
    for (int i = 0; i < kKeys; ++i)
        storage.saveData(bytes, keyFor(i)).ensureOk();
    int64_t i = 0;
    for (auto _ : state) {
        auto loaded = storage.loadDataForKey(keyFor(i++));
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The engine's own SQL on its own table shape (key and value columns, a
// unique index on the key): the update, and the insert only for a new key.
// Values are bound as copies and keys in place, as the engine binds them.
struct RawDatabase {
    sqlite3* db = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* select = nullptr;

    RawDatabase() {
        auto path = (benchHome() / "raw.db").string();
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS raw (key TEXT, value BLOB)", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE UNIQUE INDEX IF NOT EXISTS raw_key ON raw(key)", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "UPDATE raw SET value = ? WHERE key = ?", -1, &update, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO raw (key, value) VALUES (?, ?)", -1, &insert, nullptr);
        sqlite3_prepare_v2(db, "SELECT value FROM raw WHERE key = ?", -1, &select, nullptr);
    }
    ~RawDatabase() {
        sqlite3_finalize(update);
        sqlite3_finalize(insert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    void put(const std::string& key, const base::Data& bytes) {
        sqlite3_bind_blob(update, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_step(update);
        sqlite3_reset(update);
        if (sqlite3_changes(db) > 0)
            return;
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    // Into the caller's block, which keeps its capacity from load to load.
    void get(const std::string& key, base::Data& bytes) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        bytes.clear();
        if (sqlite3_step(select) == SQLITE_ROW) {
            auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(select, 0));
            bytes.assign(blob, blob + sqlite3_column_bytes(select, 0));
        }
        sqlite3_reset(select);
    }
};

void BM_RawSqliteSave(benchmark::State& state) {
    RawDatabase raw;
    auto bytes = payload(static_cast<size_t>(state.range(0)));
    int64_t i = 0;
    for (auto _ : state) {
        vary(bytes, i);
        raw.put(keyFor(i++), bytes);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_RawSqliteLoad(benchmark::State& state) {
    RawDatabase raw;
    auto bytes = payload(static_cast<size_t>(state.range(0)));
    for (int i = 0; i < kKeys; ++i)
        raw.put(keyFor(i), bytes);
    int64_t i = 0;
    base::Data loaded;
    for (auto _ : state) {
        raw.get(keyFor(i++), loaded);
        benchmark::DoNotOptimize(loaded.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The same atomic write the file engine promises (temporary file, fsync,
// rename), without the layer around it.
void BM_RawFileSave(benchmark::State& state) {
    auto folder = benchHome() / "raw-files";
    std::filesystem::create_directories(folder);
    auto bytes = payload(static_cast<size_t>(state.range(0)));
    int64_t i = 0;
    for (auto _ : state) {
        vary(bytes, i);
        base::FileManager::writeFileAtomically(folder / keyFor(i++), bytes).ensureOk();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_RawFileLoad(benchmark::State& state) {
    auto folder = benchHome() / "raw-files-load";
    std::filesystem::create_directories(folder);
    auto bytes = payload(static_cast<size_t>(state.range(0)));
    for (int i = 0; i < kKeys; ++i)
        base::FileManager::writeFileAtomically(folder / keyFor(i), bytes).ensureOk();
    int64_t i = 0;
    // One block reused from load to load, read with open, fstat, read, close,
    // then checked by the CRC-32 the file engine checks each value by.
    base::Data loaded;
    for (auto _ : state) {
        auto path = folder / keyFor(i++);
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0)
            std::abort();
        loaded.resize(static_cast<size_t>(info.st_size));
        if (::read(fd, loaded.data(), loaded.size()) != static_cast<ssize_t>(loaded.size()))
            std::abort();
        ::close(fd);
        benchmark::DoNotOptimize(base::crc32(loaded));
        benchmark::DoNotOptimize(loaded.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Sizes 1 KB and 100 KB; engine 0 = files, 1 = SQLite.
BENCHMARK(BM_StorageSave)->ArgsProduct({{1024, 100 * 1024}, {0, 1}});
BENCHMARK(BM_StorageLoad)->ArgsProduct({{1024, 100 * 1024}, {0, 1}});
BENCHMARK(BM_RawSqliteSave)->Arg(1024)->Arg(100 * 1024);
BENCHMARK(BM_RawSqliteLoad)->Arg(1024)->Arg(100 * 1024);
BENCHMARK(BM_RawFileSave)->Arg(1024)->Arg(100 * 1024);
BENCHMARK(BM_RawFileLoad)->Arg(1024)->Arg(100 * 1024);

} // namespace
