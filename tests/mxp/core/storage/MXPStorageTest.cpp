#include "mxp/core/storage/MXPStorage.h"

#include "mxp/core/MXPExtensionString.h"
#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPImageObject.h"
#include "mxp/core/storage/MXPStorageFileInner.h"
#include "mxp/core/storage/MXPStorageSqliteInner.h"
#include "mxp/core/storage/StorageTestHome.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/FileManager.h"
#include "platform/base/SqliteDatabase.h"
#include "platform/ui/image/Image.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct StoredBadge : base::Object {
    std::optional<std::string> title;
    bool supportsCoding() const override { return true; }
    BASE_OBJECT(StoredBadge, base::Object, title)
};

struct UncodedBadge : base::Object {
    std::optional<std::string> title;
    BASE_OBJECT(UncodedBadge, base::Object, title)
};

struct EngineCase {
    const char* name;
    int32_t type;
};
constexpr EngineCase kEngines[] = {{"files", kMXPStorageTypeFile}, {"sqlite", kMXPStorageTypeSqlite}};

std::shared_ptr<const ui::Image> redSquare() {
    auto bitmap = ui::Bitmap::create(6, 4);
    bitmap->fill(ui::Color::rgb255(200, 0, 0));
    return ui::Image::create(std::move(*bitmap));
}

class MXPStorageTest : public testing::Test {
protected:
    static void SetUpTestSuite() { base::ClassRegistry::add<StoredBadge>(); }

    MXPStorageTest() {
        MXPSetLogHandlerForTesting([this](const MXPLogRecord& record) { warnings_.push_back(record.message); });
    }
    ~MXPStorageTest() override { MXPSetLogHandlerForTesting(nullptr); }

    // The bytes the SQLite engine keeps for a key, read straight from data.db.
    std::optional<base::Data> sqliteRow(const std::string& table, const std::string& key) {
        auto database = base::SqliteDatabase::open(home_.documents() / "data.db").ensureOk();
        auto statement = database
                             .prepare("SELECT value FROM " + base::SqliteDatabase::quoteIdentifier(table).ensureOk() +
                                      " WHERE key = ?")
                             .ensureOk();
        statement.bindText(1, key).ensureOk();
        if (!statement.step().ensureOk())
            return std::nullopt;
        return statement.columnBlob(0);
    }

    std::vector<std::string> warnings_;
    zqtest::StorageTestHome home_;
};

TEST_F(MXPStorageTest, StringIsTaggedOnDiskUnderHashedNames) {
    MXPStorage files("PersonalInfo", kMXPStorageTypeFile);
    ASSERT_TRUE(files.saveString("abc", "nick").ok());
    auto path = home_.documents() / MXPExtension::MD5("PersonalInfo") / MXPExtension::MD5("nick");
    // The tagged bytes end the file, behind the frame the file engine adds.
    auto file = base::FileManager::readFile(path).ensureOk();
    ASSERT_GE(file.size(), 7u);
    EXPECT_EQ(base::Data(file.end() - 7, file.end()), (base::Data{4, 0, 0, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(files.loadStringForKey("nick").ensureOk(), base::Value("abc"));

    MXPStorage sqlite("sync", kMXPStorageTypeSqlite);
    ASSERT_TRUE(sqlite.saveString("abc", "nick").ok());
    EXPECT_EQ(sqliteRow("sync", "nick"), (base::Data{4, 0, 0, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(sqlite.loadStringForKey("nick").ensureOk(), base::Value("abc"));
}

TEST_F(MXPStorageTest, StoredBytesDecodeByTag) {
    struct Case {
        const char* name;
        base::Data stored;
        base::Value expected;
    } const kCases[] = {
        {"tag 1 alone is empty data", {1, 0, 0, 0}, base::Data{}},
        {"tag 1 payload", {1, 0, 0, 0, 9, 8}, base::Data{9, 8}},
        {"one byte", {1}, {}},
        {"three bytes", {1, 0, 0}, {}},
        {"tag 0", {0, 0, 0, 0, 'x'}, {}},
        {"tag 7", {7, 0, 0, 0, 'x'}, {}},
        {"tag in the high byte", {0, 0, 0, 1, 'x'}, {}},
        {"string that is not UTF-8", {4, 0, 0, 0, 0xff, 0xfe}, {}},
        {"damaged archive", {2, 0, 0, 0, 1, 2, 3}, {}},
        {"damaged image", {5, 0, 0, 0, 1, 2, 3}, {}},
    };
    for (const auto& engine : kEngines) {
        MXPStorage storage("Decode", engine.type);
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(engine.name) + ": " + c.name);
            ASSERT_TRUE(storage.setData(c.stored, "k").ok());
            auto read = storage.objectForKey("k");
            ASSERT_TRUE(read.ok());
            EXPECT_EQ(read.value(), c.expected);
        }
    }
}

TEST_F(MXPStorageTest, EveryKindRoundTripsOnBothEngines) {
    auto badge = std::make_shared<StoredBadge>();
    badge->title = "moderator";
    for (const auto& engine : kEngines) {
        SCOPED_TRACE(engine.name);
        MXPStorage storage("Kinds", engine.type);
        ASSERT_TRUE(storage.saveData(base::Data{0, 1, 2}, "data").ok());
        ASSERT_TRUE(storage.saveArray(base::Array::create({1, "two", base::Value::null()}), "array").ok());
        ASSERT_TRUE(storage.saveDictionary(base::Dictionary::create({{"b", 1}, {"a", "x"}}), "dict").ok());
        ASSERT_TRUE(storage.saveString("中文", "string").ok());
        ASSERT_TRUE(storage.saveCodingObject(badge, "coding").ok());
        ASSERT_TRUE(storage.saveImage(redSquare(), "image").ok());

        EXPECT_EQ(storage.loadDataForKey("data").ensureOk(), base::Value(base::Data{0, 1, 2}));
        EXPECT_EQ(storage.loadArrayForKey("array").ensureOk(),
                  base::Value(base::Array::create({1, "two", base::Value::null()})));
        const base::Value storedDict = storage.loadDictionaryForKey("dict").ensureOk();
        auto dict = storedDict.dictionary();
        ASSERT_TRUE(dict);
        EXPECT_EQ(dict->keys(), (std::vector<std::string>{"b", "a"}));
        EXPECT_EQ(storage.loadStringForKey("string").ensureOk(), base::Value("中文"));
        const base::Value coded = storage.loadCodingObject("coding").ensureOk();
        auto loaded = coded.objectAs<StoredBadge>();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->title, "moderator");

        auto stored = storage.dataForKey("image").ensureOk();
        ASSERT_TRUE(stored && stored->size() > 7);
        EXPECT_EQ((base::Data(stored->begin(), stored->begin() + 7)), (base::Data{5, 0, 0, 0, 0xff, 0xd8, 0xff}))
            << "images are kept as JPEG";
        const base::Value storedImage = storage.loadImageForKey("image").ensureOk();
        auto image = storedImage.objectAs<MXPImageObject>();
        ASSERT_TRUE(image && image->image());
        EXPECT_EQ(image->image()->pixelWidth(), 6);
        EXPECT_EQ(image->image()->pixelHeight(), 4);
        EXPECT_GT(image->image()->bitmap().pixel(3, 2).red, 0.7);
    }
}

TEST_F(MXPStorageTest, TypedLoadsReturnWhateverKindIsStored) {
    MXPStorage storage("Loose", kMXPStorageTypeFile);
    ASSERT_TRUE(storage.saveString("text", "k").ok());
    EXPECT_EQ(storage.loadArrayForKey("k").ensureOk(), base::Value("text"));
    EXPECT_EQ(storage.loadImageForKey("k").ensureOk(), base::Value("text"));
}

TEST_F(MXPStorageTest, MissingAndRemovedKeysReadAsNothingWithoutError) {
    for (const auto& engine : kEngines) {
        SCOPED_TRACE(engine.name);
        MXPStorage storage("Missing", engine.type);
        EXPECT_FALSE(storage.dataForKey("none").ensureOk());
        EXPECT_TRUE(storage.objectForKey("none").ensureOk().isNothing());
        EXPECT_TRUE(storage.removeDataForKey("none").ok());

        ASSERT_TRUE(storage.saveString("v", "k").ok());
        EXPECT_TRUE(storage.isObjectForKeyExist("k"));
        ASSERT_TRUE(storage.removeDataForKey("k").ok());
        EXPECT_FALSE(storage.isObjectForKeyExist("k"));
        EXPECT_TRUE(storage.objectForKey("k").ensureOk().isNothing());
    }
}

TEST_F(MXPStorageTest, ObjectsWithoutCodingAreRefusedAndLeaveTheKeyAlone) {
    MXPStorage storage("Coding", kMXPStorageTypeFile);
    ASSERT_TRUE(storage.saveString("earlier", "k").ok());

    struct Case {
        const char* name;
        base::Value object;
    } const kCases[] = {
        {"object without coding", std::make_shared<UncodedBadge>()},
        {"array holding one", base::Array::create({std::make_shared<UncodedBadge>()})},
        {"nothing", base::Value()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        warnings_.clear();
        auto saved = storage.saveCodingObject(c.object, "k");
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().domain(), "com.nuvex.mxp");
        EXPECT_EQ(saved.error().code(), -1);
        EXPECT_EQ(saved.error().userInfoValue(base::Error::kLocalizedDescriptionKey),
                  base::Value("obj not support NSCoding protocol"));
        EXPECT_EQ(warnings_, std::vector<std::string>{"obj not support NSCoding protocol"});
        EXPECT_EQ(storage.loadStringForKey("k").ensureOk(), base::Value("earlier"));
    }
    // Plain values archive as well.
    ASSERT_TRUE(storage.saveCodingObject(42, "number").ok());
    EXPECT_EQ(storage.loadCodingObject("number").ensureOk(), base::Value(42));
}

TEST_F(MXPStorageTest, RefusedAsynchronousCodingAnswersAtOnceOnTheCallersThread) {
    zqtest::VirtualTime time;
    MXPStorage storage("Coding", kMXPStorageTypeFile);
    int calls = 0;
    storage.saveCodingObject(std::make_shared<UncodedBadge>(), "k", [&](base::Status status) {
        ++calls;
        EXPECT_FALSE(status.ok());
    });
    EXPECT_EQ(calls, 1);
    time.runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(storage.isObjectForKeyExist("k"));
}

TEST_F(MXPStorageTest, EngineTypesAndClassLevelOperations) {
    EXPECT_TRUE(std::dynamic_pointer_cast<MXPStorageFileInner>(MXPStorage("t", 0).storageInnerEngine()));
    EXPECT_TRUE(std::dynamic_pointer_cast<MXPStorageSqliteInner>(MXPStorage("t", 1).storageInnerEngine()));
    MXPStorage other("TipsManager", 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<MXPStorageSqliteInner>(other.storageInnerEngine()));
    ASSERT_TRUE(other.saveString("tip", "k").ok());

    auto refused = MXPStorage::cleanNameSpace("TipsManager", 2);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().domain(), "com.nuvex.mxp");
    EXPECT_EQ(other.loadStringForKey("k").ensureOk(), base::Value("tip"));

    ASSERT_TRUE(MXPStorage::cleanNameSpace("TipsManager", kMXPStorageTypeSqlite).ok());
    EXPECT_FALSE(other.isObjectForKeyExist("k"));
}

TEST_F(MXPStorageTest, ExpirySweepActsForFilesOnly) {
    zqtest::VirtualTime time;
    MXPStorage storage("Sweep", kMXPStorageTypeFile);
    ASSERT_TRUE(storage.saveString("v", "k").ok());
    time.advance(100);
    MXPStorage::cleanExpiredFiles("Sweep", kMXPStorageTypeSqlite, 10.0);
    time.runUntilIdle();
    EXPECT_TRUE(storage.isObjectForKeyExist("k"));
    MXPStorage::cleanExpiredFiles("Sweep", kMXPStorageTypeFile, 10.0);
    EXPECT_TRUE(storage.isObjectForKeyExist("k")) << "the sweep runs in the background";
    time.runUntilIdle();
    EXPECT_FALSE(storage.isObjectForKeyExist("k"));
}

} // namespace
