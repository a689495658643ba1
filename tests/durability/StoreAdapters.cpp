#include "durability/StoreAdapters.h"

#include "app/database/ZQCDBService.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMDBManager.h"
#include "app/imstore/ZQCIMDBMessageGroupMsgCacheItem.h"
#include "app/imstore/ZQCIMDBTaskPreHandler.h"
#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCItemRegistry.h"
#include "app/items/ZQCXiaoYingItem.h"
#include "app/media/ZQCVoiceFiles.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/postactions/ZQCGiftStateDBService.h"
#include "app/reply/ZQCReplyDrafts.h"
#include "app/sendthread/ZQCSendThreadDrafts.h"
#include "app/sendthread/ZQCSendThreadVoiceCache.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPConfig.h"
#include "mxp/core/storage/MXPStorage.h"
#include "mxp/core/storage/MXPStorageQueues.h"
#include "paqi/cache/PAQICacheService.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/share/PAQILoginShareService.h"
#include "peer/ForumApi.h"
#include "peer/Server.h"
#include "peer/passport/PassportService.h"
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/Keychain.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

namespace zqtest::durability {
namespace {

using Loaded = base::Result<std::optional<std::string>>;

std::filesystem::path applicationDatabase() {
    return base::AppHome::current()->documents() / "db.sqlite";
}

Loaded textOf(const base::Value& value) {
    if (const std::string* text = value.string())
        return std::optional<std::string>(*text);
    return std::optional<std::string>();
}

// A store in "db.sqlite", which keeps what still reads of a damaged file: it
// meets every kind of damage.
class AppDatabaseStore : public StoreAdapter {
public:
    std::optional<std::filesystem::path> databaseFile() const override { return applicationDatabase(); }
    const std::vector<zqtest::FileDamage>& damages() const override { return zqtest::everyDatabaseDamage(); }
};

// A defaults suite in a file of its own, each save synchronised.
class DefaultsSuiteStore final : public StoreAdapter {
public:
    const char* name() const override { return "UserDefaults suite"; }
    void open() override {
        defaults_ = std::make_unique<base::UserDefaults>(
            (base::AppHome::current()->library() / "Preferences" / "durability.defaults").string());
    }
    bool save(const std::string& key, const std::string& text) override {
        return defaults_->setObject(key, base::Value(text)).ok() && defaults_->synchronize();
    }
    Loaded load(const std::string& key) override { return textOf(defaults_->object(key)); }

private:
    std::unique_ptr<base::UserDefaults> defaults_;
};

// The standard defaults under a configuration namespace, as the framework and
// the application database keep their settings.
class ConfigNameSpaceStore final : public StoreAdapter {
public:
    const char* name() const override { return "MXPConfig standard defaults"; }
    bool save(const std::string& key, const std::string& text) override {
        return config_.setObject(base::Value(text), key).ok();
    }
    Loaded load(const std::string& key) override { return config_.stringForKey(key); }

private:
    MXPConfig config_{"durability.config"};
};

// Runs the main loop until `done` holds, at most a generous while of real
// time (the child has no test to time it out); whether it came to hold.
bool runMainLoopUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < until)
        base::RunLoop::main().runOnce(0.1);
    return done();
}

// Saves through the asynchronous form: the write runs on the storage's
// background queue, where a kill may land in it, and a save counts once its
// handler reports it on the main loop.
class StorageEngineStore final : public StoreAdapter {
public:
    StorageEngineStore(const char* name, int32_t type) : name_(name), type_(type) {}
    const char* name() const override { return name_; }
    void open() override { storage_ = std::make_unique<MXPStorage>("durability.storage", type_); }
    bool save(const std::string& key, const std::string& text) override {
        std::optional<bool> saved;
        storage_->saveString(text, key, [&saved](base::Status status) { saved = status.ok(); });
        return runMainLoopUntil([&] { return saved.has_value(); }) && *saved;
    }
    Loaded load(const std::string& key) override {
        BASE_TRY_ASSIGN(auto value, storage_->loadStringForKey(key));
        return textOf(value);
    }

    std::optional<std::filesystem::path> databaseFile() const override {
        if (type_ != kMXPStorageTypeSqlite)
            return std::nullopt;
        return base::AppHome::current()->documents() / "data.db";
    }

private:
    const char* name_;
    int32_t type_;
    std::unique_ptr<MXPStorage> storage_;
};

// The file level writes on the storage's background queue and reports
// nothing: a save counts once the queue has run it and the disk gives the
// text back.
class CacheFileLevelStore final : public StoreAdapter {
public:
    const char* name() const override { return "MXPCache file level"; }
    void open() override { cache_ = std::make_unique<MXPCache>("durability.cache", kMXPCacheFileOnly); }
    bool save(const std::string& key, const std::string& text) override {
        cache_->setObj(base::Value(text), key);
        // The queue is serial: this runs once the write before it has.
        MXPStorageQueues::asyncQueue()->sync([] {});
        base::Value stored = cache_->objectForKey(key);
        return stored.string() && *stored.string() == text;
    }
    Loaded load(const std::string& key) override { return textOf(cache_->objectForKey(key)); }

private:
    std::unique_ptr<MXPCache> cache_;
};

// A text per login, in what the application database keeps besides the
// account; the login is added to the table by the first save of its key.
class LoginTableStore final : public AppDatabaseStore {
public:
    const char* name() const override { return "ZQCDBService login table"; }
    bool save(const std::string& key, const std::string& text) override {
        auto& database = *ZQCDBService::sharedInstance();
        auto logins = database.loadUserLoginData();
        if (std::none_of(logins.begin(), logins.end(), [&](const auto& login) { return login->uID == key; })) {
            auto login = std::make_shared<UserAccountData>();
            login->uID = key;
            logins.push_back(login);
            if (!database.saveUserLoginData(logins).ok())
                return false;
        }
        base::Dictionary info;
        info.set("text", text);
        // Writes are batched: a save is done once its batch is committed.
        return database.setUserInfoToLogin(key, info).ok() && database.sync();
    }
    Loaded load(const std::string& key) override {
        auto& database = *ZQCDBService::sharedInstance();
        auto logins = database.loadUserLoginData();
        if (std::none_of(logins.begin(), logins.end(), [&](const auto& login) { return login->uID == key; }))
            return std::optional<std::string>();
        return textOf(database.userInfoOfLogin(key)->get("text"));
    }
};

// Pending purchases in the application database ("db.sqlite"), through the
// statement builder and its batched commit: one purchase per key.
class PurchaseTableStore final : public AppDatabaseStore {
public:
    const char* name() const override { return "ZQCDBService db.sqlite purchases"; }
    bool save(const std::string& key, const std::string& text) override {
        auto& database = *ZQCDBService::sharedInstance();
        database.saveInfoToPMem(*base::Dictionary::create({{"tid", base::Value(key)}, {"pid", base::Value(text)}}));
        if (!database.sync())
            return false;
        auto row = database.getOneInfoInPMem(tidIs(key));
        return row && row->get("pid") == base::Value(text);
    }
    Loaded load(const std::string& key) override {
        auto row = ZQCDBService::sharedInstance()->getOneInfoInPMem(tidIs(key));
        if (!row)
            return std::optional<std::string>();
        return textOf(row->get("pid"));
    }

private:
    static base::Dictionary tidIs(const std::string& key) {
        return *base::Dictionary::create({{"tid", base::Value(key)}});
    }
};

// Forum drafts in "db.sqlite", one per forum: the key is the forum id, the
// text the draft's body; a save counts once its batch is committed.
class ForumDraftStore final : public AppDatabaseStore {
public:
    const char* name() const override { return "ZQCDBService db.sqlite forum drafts"; }
    bool save(const std::string& key, const std::string& text) override {
        auto& database = *ZQCDBService::sharedInstance();
        auto draft = std::make_shared<EditorDraftData>();
        draft->fid = key;
        draft->content = text;
        draft->title = "draft of " + key;
        draft->date = static_cast<int64_t>(base::Clock::current().unixTime());
        return database.saveForumDraft({draft}) && database.sync();
    }
    Loaded load(const std::string& key) override {
        for (const auto& draft : ZQCDBService::sharedInstance()->loadForumDraft()) {
            if (draft->fid == key)
                return draft->content;
        }
        return std::optional<std::string>();
    }
};

// The reply drafts in the framework configuration: three kept, so the writer
// goes round three keys (a fourth would evict the first). A key's draft must
// also hold its place in the age order: the keys were first saved in their
// order and a refreshed draft keeps its place.
class ReplyDraftStore final : public StoreAdapter {
public:
    const char* name() const override { return "ZQCReplyDrafts reply drafts"; }
    int keyCount() const override { return 3; }
    bool save(const std::string& key, const std::string& text) override { return ZQCReplyDrafts::save(key, text); }
    Loaded load(const std::string& key) override {
        const auto order = ZQCReplyDrafts::ageOrder();
        if (!std::is_sorted(order.begin(), order.end()))
            return base::Error::make(base::Error::kCorrupt, "the age order is out of order");
        if (std::count(order.begin(), order.end(), key) > 1)
            return base::Error::make(base::Error::kCorrupt, key + " is in the age order twice");
        auto text = ZQCReplyDrafts::text(key);
        if (text.has_value() != (std::find(order.begin(), order.end(), key) != order.end()))
            return base::Error::make(base::Error::kCorrupt,
                                     key + ": its draft and its place in the age order disagree");
        return text;
    }
};

// Gift sends in "db.sqlite": each save records a send whose series id is the
// text (texts start with their key and counter), and a key's value is its
// newest send; a save counts once its batch is committed.
// The thread composer's drafts: saved as a composer leaves its forum, over
// the process's shared list; read back from the store as the next run would.
class ComposerDraftStore final : public AppDatabaseStore {
public:
    const char* name() const override { return "thread composer forum drafts"; }
    bool save(const std::string& key, const std::string& text) override {
        auto& database = *ZQCDBService::sharedInstance();
        ZQCSendThreadDraftContents contents;
        contents.title = "draft of " + key;
        contents.content = text;
        // The composer commits its drafts itself.
        return ZQCSendThreadDrafts::merge(database, *ZQCForumDraftList::loadOnce(database), key, contents);
    }
    Loaded load(const std::string& key) override {
        for (const auto& draft : ZQCDBService::sharedInstance()->loadForumDraft()) {
            if (draft->fid == key)
                return draft->content;
        }
        return std::optional<std::string>();
    }
};

// A forum id of digits for a harness key ("k3" -> "9003"): the composer's
// draft parts are named only from such ids.
std::string composerForum(const std::string& key) {
    return "900" + key.substr(1);
}

// The composer's forum video drafts: the video kit manager's draft of a
// forum, the text as the clip's page address.
class ComposerVideoDraftStore final : public StoreAdapter {
public:
    const char* name() const override { return "thread composer video drafts"; }
    // Start-up enters the item classes, so that archives restore them.
    void open() override { registerItemClasses(); }
    bool save(const std::string& key, const std::string& text) override {
        auto item = std::make_shared<ZQCXiaoYingItem>();
        item->videoPageURLString = text;
        item->videoWidth = 1280;
        item->videoHeight = 720;
        return ZQCXiaoYingManager::sharedInstance()->saveDraft(base::Value(item), composerForum(key));
    }
    Loaded load(const std::string& key) override {
        const base::Value stored = ZQCXiaoYingManager::sharedInstance()->loadDraftWithForumId(composerForum(key));
        if (!stored.hasValue())
            return std::optional<std::string>();
        auto item = stored.objectAs<ZQCXiaoYingItem>();
        if (!item || !item->videoPageURLString)
            return base::Error::make(base::Error::kCorrupt, key + ": a video draft that is no clip");
        return item->videoPageURLString;
    }
};

// The composer's forum voice clips: the record view's kept entry of a
// forum's clip, the text as the clip's uploaded checksum.
class ComposerVoiceDraftStore final : public StoreAdapter {
public:
    const char* name() const override { return "thread composer voice clip drafts"; }
    bool save(const std::string& key, const std::string& text) override {
        auto view = ZQCAudioRecordView::create({0, 0, 320, 216});
        const auto clip = ZQCSendThreadVoiceCache::clipName(composerForum(key));
        if (!clip)
            return false;
        view->setAmrFileUrl(ZQCVoiceFiles::amrFileUrlByName(*clip, ZQCSendThreadVoiceCache::kFolder));
        view->setVoiceDuration(3);
        view->setVoiceUploadedMD5(text);
        return ZQCSendThreadVoiceCache::save(*view, composerForum(key));
    }
    Loaded load(const std::string& key) override {
        auto view = ZQCAudioRecordView::create({0, 0, 320, 216});
        if (!ZQCSendThreadVoiceCache::load(*view, composerForum(key)))
            return std::optional<std::string>();
        return std::optional<std::string>(view->voiceUploadedMD5());
    }
};

class GiftStateStore final : public AppDatabaseStore {
public:
    const char* name() const override { return "ZQCGiftStateDBService db.sqlite gift sends"; }
    bool save(const std::string&, const std::string& text) override {
        // The batch is committed either way, as the client's next sync does.
        const bool updated = ZQCGiftStateDBService::updateState(text, ZQCGiftStateDBService::kSending, true);
        return ZQCDBService::sharedInstance()->sync() && updated;
    }
    Loaded load(const std::string& key) override {
        std::optional<std::string> newest;
        int64_t newestCounter = -1;
        const std::string prefix = key + "#";
        for (const auto& row : ZQCGiftStateDBService::findInSending()) {
            const base::Value value = row->get("seriseId");
            const std::string* id = value.string();
            if (!id || !id->starts_with(prefix))
                continue;
            // A text the harness does not recognise is returned as it is,
            // so that it is reported as damaged.
            const int64_t counter = std::strtoll(id->c_str() + prefix.size(), nullptr, 10);
            if (!newest || counter > newestCounter) {
                newest = *id;
                newestCounter = counter;
            }
        }
        return newest;
    }
};

// The passport's login action records: one keychain item of the records of
// every uid (the key), sealed under keys its credential box makes on first
// use and keeps in a keychain item of their own.
class PassportActionRecordStore final : public StoreAdapter {
public:
    const char* name() const override { return "PAQILoginShareService sealed keychain records"; }
    // The keychain of this process's app home, made afresh as a start does.
    void open() override { services::Keychain::setShared(std::make_shared<services::Keychain>()); }
    bool save(const std::string& key, const std::string& text) override {
        auto record = base::Dictionary::create({{"uid", base::Value(key)},
                                                {"account", base::Value("account of " + key)},
                                                {"accounttype", base::Value("1")},
                                                {"password", base::Value(text)},
                                                {"ubi", base::Value("ubi")}});
        return PAQILoginShareService::sharedInstance()->saveLoginActionInfo(record);
    }
    Loaded load(const std::string& key) override {
        auto record = PAQILoginShareService::sharedInstance()->readLoginActionInfoByUid(key);
        if (!record)
            return std::optional<std::string>();
        return textOf(record->get("password"));
    }
    std::optional<std::filesystem::path> keptFolder() const override {
        return base::AppHome::current()->library() / "Keychain";
    }
};

// The passport's page cache: a page per key (the module id), published by a
// passport service the child runs itself. A save is one sync of the cache
// (the page checked and written on the cache's queue, its status recorded in
// the standard defaults on the main loop) and counts once the cache serves
// the new page from disk.
class PassportPageCacheStore final : public StoreAdapter {
public:
    const char* name() const override { return "PAQICacheService pages"; }
    void open() override {
        passport_ =
            peer::PassportService::install(server_, {"durability-app-key", "durability-device-key", "1", "voice", ""},
                                           peer::ForumApi::bundledFixtureFolder());
        if (!server_.start().ok())
            return;
        PAQISettings::setCurrent(base::Value(base::Dictionary::create({{"passportServer", server_.baseUrl()}})));
        PAQISettings::setApplication({"com.zequa.hd", "6.8.0.1", ""});
        // The pages kept by earlier runs are published again unchanged, so
        // that the next sync keeps them.
        auto status = base::UserDefaults::standard().dictionary(PAQICacheService::kCacheStatusKey);
        auto cache = status ? status->lookup("cache").dictionary() : nullptr;
        auto modules = cache ? cache->lookup("modules").array() : nullptr;
        if (!modules)
            return;
        for (const auto& module : *modules) {
            auto entry = module.dictionary();
            const base::Value idValue = entry ? entry->get("id") : base::Value();
            const std::string* id = idValue.string();
            auto page = id ? PAQICacheService::sharedInstance()->loadCachePage(*id) : std::nullopt;
            if (page)
                publish(*id, *page, static_cast<int>(entry->get("version").int64Value()));
        }
    }
    bool save(const std::string& key, const std::string& text) override {
        auto known = modules_.find(key);
        publish(key, text, known == modules_.end() ? 1 : known->second.version + 1);
        auto list = base::Array::create();
        for (const auto& [id, module] : modules_)
            list->add(module.entry);
        passport_->setConfiguration(
            base::Json::write(base::Value(base::Dictionary::create(
                                  {{"cache", base::Dictionary::create({{"enabled", true}, {"modules", list}})}})))
                .value_or("{}"));
        std::optional<bool> synced;
        PAQICacheService::sharedInstance()->syncCacheStatusOnCompletion([&synced] { synced = true; },
                                                                        [&synced] { synced = false; });
        if (!runMainLoopUntil([&] { return synced.has_value(); }) || !*synced)
            return false;
        auto kept = load(key);
        return kept.ok() && kept.value() == text;
    }
    Loaded load(const std::string& key) override {
        auto cache = PAQICacheService::sharedInstance();
        cache->clearCachePage();
        return cache->loadCachePage(key);
    }
    std::optional<std::filesystem::path> keptFolder() const override {
        return base::AppHome::current()->library() / "paqi";
    }

private:
    struct Module {
        int version = 0;
        base::Value entry;
    };
    void publish(const std::string& id, const std::string& page, int version) {
        modules_[id] = {version, passport_->addPageModule(id, "/pages/" + id + ".html", page, version)};
    }

    peer::Server server_;
    std::shared_ptr<peer::PassportService> passport_;
    std::map<std::string, Module> modules_;
};

class AtomicFileStore final : public StoreAdapter {
public:
    const char* name() const override { return "FileManager::writeFileAtomically"; }
    void open() override {
        folder_ = atomicWriteFolder();
        (void)base::FileManager::createDirectory(folder_);
    }
    bool save(const std::string& key, const std::string& text) override {
        return base::FileManager::writeFileAtomically(folder_ / key, text).ok();
    }
    Loaded load(const std::string& key) override {
        auto bytes = base::FileManager::readFile(folder_ / key);
        if (!bytes.ok() && bytes.error().is(base::Error::kDomain, base::Error::kNotFound))
            return std::optional<std::string>();
        BASE_TRY_ASSIGN(auto data, std::move(bytes));
        return std::optional<std::string>(std::string(data.begin(), data.end()));
    }

private:
    std::filesystem::path folder_;
};

// The IM store of account 42: each key is a group conversation, each save
// one pulled message stored through the facade's background save together
// with the conversation's cursor (last_msgid), answered once committed. A
// reader finds every message of each conversation, and refuses a cursor
// ahead of its newest one. A damaged file keeps what still reads.
class IMStoreStore final : public StoreAdapter {
public:
    const char* name() const override { return "ZQCIMService account IM database"; }
    void open() override {
        auto path = file();
        if (path)
            ZQCIMDBManager::sharedInstance()->setNewDBInstance(std::make_shared<ZQCIMDB>(*path));
    }
    bool save(const std::string& key, const std::string& text) override {
        const auto counter = counterIn(key, text);
        if (!counter)
            return false;
        using Item = ZQCIMDBMessageGroupMsgCacheItem;
        auto message = std::make_shared<Item>();
        message->tableType = Item::MessageTable;
        message->chatObjId = groupOf(key);
        message->param = base::Dictionary::create(
            {{"msgid", *counter * 100}, {"recordId", *counter * 100}, {"content", text}, {"msg_state", 1}});
        auto cursor = std::make_shared<Item>();
        cursor->tableType = Item::ListTable;
        cursor->chatObjId = groupOf(key);
        cursor->param = base::Dictionary::create(
            {{"gid", groupOf(key)}, {"gtype", 2}, {"last_msgid", *counter * 100}, {"unread_count+", 1}});
        auto result = ask([&](const ZQCIMService::Delegate& delegate) {
            ZQCIMService::sharedInstance()->saveMsgInBackGround({message, cursor}, delegate, nullptr);
        });
        auto list = result.array();
        return list && list->count() == 2 && (*list)[0] == base::Value(1) && (*list)[1] == base::Value(1);
    }
    // Group tables keep their newest messages when trimmed.
    int keptSaves() const override { return static_cast<int>(ZQCIMDBTaskGroupMsgPreHandler::kKeep); }
    Loaded load(const std::string& key) override {
        BASE_TRY_ASSIGN(auto texts, loadEvery(key));
        if (texts.empty())
            return std::optional<std::string>();
        return std::optional<std::string>(texts.front());
    }
    // Newest first.
    base::Result<std::vector<std::string>> loadEvery(const std::string& key) override {
        if (!file())
            return base::Error::make(base::Error::kIo, "no IM database path");
        auto all = ask([&](const ZQCIMService::Delegate& delegate) {
            ZQCIMService::sharedInstance()->getMsgInGroup(groupOf(key), std::string("-1"), 0, delegate, nullptr);
        });
        auto row = ask([&](const ZQCIMService::Delegate& delegate) {
            ZQCIMService::sharedInstance()->getGroupInGroupList(base::Dictionary::create({{"gid", groupOf(key)}}),
                                                                delegate, nullptr);
        });
        auto messages = all.array();
        if (!messages)
            return base::Error::make(base::Error::kIo, "the messages could not be read");
        const int64_t cursor = row.dictionary() ? row.dictionary()->get("last_msgid").int64Value() : 0;
        std::vector<std::string> texts;
        int64_t newestId = 0;
        for (const auto& entry : *messages) {
            auto item = entry.objectAs<ZQCIMMsgItem>();
            if (!item || !item->content)
                return base::Error::make(base::Error::kIo, "a message without its content");
            newestId = std::max<int64_t>(newestId, item->msgId ? std::stoll(*item->msgId) : 0);
            texts.push_back(*item->content);
        }
        if (cursor > newestId)
            return base::Error::make(base::Error::kIo, texts.empty() ? "a cursor without its messages"
                                                                     : "the cursor is ahead of its messages");
        return texts;
    }
    std::optional<std::filesystem::path> databaseFile() const override { return file(); }
    const std::vector<zqtest::FileDamage>& damages() const override { return zqtest::everyDatabaseDamage(); }

private:
    class Answer final : public ZQCIMServiceDelegate {
    public:
        void handleIMDBResult(const base::Value& value, const std::shared_ptr<base::Dictionary>&) override {
            result = value;
            answered = true;
        }
        base::Value result;
        bool answered = false;
    };

    static std::optional<std::filesystem::path> file() {
        return ZQCIMDBListener::getIMDataBasePathWithUserID(std::string("42"));
    }
    static std::string groupOf(const std::string& key) { return std::to_string(100 + std::stoi(key.substr(1))); }
    // The counter the harness put after the key ("<key>#<counter>#...").
    static std::optional<int64_t> counterIn(const std::string& key, const std::string& text) {
        if (!text.starts_with(key + "#"))
            return std::nullopt;
        const auto end = text.find('#', key.size() + 1);
        if (end == std::string::npos)
            return std::nullopt;
        return std::stoll(text.substr(key.size() + 1, end - key.size() - 1));
    }
    // Asks the store and runs the main loop until it answers.
    template <class Request> static base::Value ask(Request request) {
        auto answer = std::make_shared<Answer>();
        request(answer);
        while (!answer->answered)
            base::RunLoop::main().runOnce(0.1);
        return answer->result;
    }
};

} // namespace

std::vector<std::shared_ptr<StoreAdapter>> databaseStores() {
    auto stores = allStores();
    std::erase_if(stores, [](const auto& store) { return !store->databaseFile(); });
    return stores;
}

std::vector<std::shared_ptr<StoreAdapter>> keptFileStores() {
    auto stores = allStores();
    std::erase_if(stores, [](const auto& store) { return !store->keptFolder(); });
    return stores;
}

std::filesystem::path atomicWriteFolder() {
    return base::AppHome::current()->library() / "durability-files";
}

std::vector<std::shared_ptr<StoreAdapter>> allStores() {
    return {
        std::make_shared<DefaultsSuiteStore>(),
        std::make_shared<ConfigNameSpaceStore>(),
        std::make_shared<StorageEngineStore>("MXPStorage SQLite engine", kMXPStorageTypeSqlite),
        std::make_shared<StorageEngineStore>("MXPStorage file engine", kMXPStorageTypeFile),
        std::make_shared<CacheFileLevelStore>(),
        std::make_shared<LoginTableStore>(),
        std::make_shared<PurchaseTableStore>(),
        std::make_shared<ForumDraftStore>(),
        std::make_shared<ComposerDraftStore>(),
        std::make_shared<ComposerVideoDraftStore>(),
        std::make_shared<ComposerVoiceDraftStore>(),
        std::make_shared<GiftStateStore>(),
        std::make_shared<ReplyDraftStore>(),
        std::make_shared<IMStoreStore>(),
        std::make_shared<PassportActionRecordStore>(),
        std::make_shared<PassportPageCacheStore>(),
        std::make_shared<AtomicFileStore>(),
    };
}

} // namespace zqtest::durability
