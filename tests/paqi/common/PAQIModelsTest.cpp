/*
 * Checks the login models, the share strategy choice, the device login map and the helpers that
 * turn addresses into module ids and local paths. Plain TEST cases work on values they build
 * themselves, while the PassportModelsTest cases run on the passport fixture because they change
 * shared instances and user defaults. Most tables are walked row by row under SCOPED_TRACE, so a
 * failure names the row it came from.
 */
#include "paqi/common/PAQIUtils.h"
#include "paqi/model/PAQIDeviceLoginMap.h"
#include "paqi/model/PAQILoginModel.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/model/PAQITOLoginModel.h"
#include "paqi/manager/PAQIMainManager.h"

#include "paqi/support/PassportFixture.h"

#include "platform/base/AppHome.h"
#include "platform/base/Base64.h"
#include "platform/base/Cipher.h"
#include "platform/base/Clock.h"
#include "platform/base/Digest.h"
#include "platform/base/UserDefaults.h"

#include "support/TempAppHome.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

TEST(PAQILoginModel, MapFormReadsNumbersAndNullTextsAndUsesItsOwnKeys) {
    // The map holds both "oauthType" and "os_type" with different values, so the test can tell
    // which key the model reads. The model takes os_type, and the 7 must not show up anywhere.
    auto map = base::Dictionary::create({{"uid", 12345},
                                         {"nxuss", "(Null)"},
                                         {"displayname", "null"},
                                         {"oauthType", "7"},
                                         {"os_type", 15},
                                         {"os_headimgurl", "https://p.example.com/a.png"},
                                         {"ptoken", 2.5}});
    auto model = PAQILoginModel::initWithDictionary(map);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->uid, "12345");
    // Only the bracketed form "(Null)", in whatever case, stands for a missing text here. The bare
    // word "null" is kept, since a user may carry it as a display name.
    EXPECT_EQ(model->nxuss, std::nullopt);
    EXPECT_EQ(model->displayname, "null");
    EXPECT_EQ(model->oauthType, "15");
    // The number 2.5 becomes "2", because halves go to the even neighbour. Rounding halves up
    // would give "3".
    EXPECT_EQ(model->ptoken, "2");
    EXPECT_EQ(model->os_headImgURLString, "https://p.example.com/a.png");
    EXPECT_FALSE(PAQILoginModel::initWithDictionary(nullptr));

    PAQILoginModel onlyUid;
    onlyUid.uid = "1";
    // Unset fields leave no key behind, so a reader can tell a missing field from an empty one.
    EXPECT_EQ(onlyUid.toDictionary()->keys(), std::vector<std::string>{"uid"});
    // This equality holds only while toDictionary writes under the same keys that
    // initWithDictionary reads. Writing the type under "oauthType" instead of "os_type", for
    // example, would lose it on the way back.
    auto roundTrip = PAQILoginModel::initWithDictionary(model->toDictionary());
    EXPECT_EQ(*roundTrip, *model);
    PAQILoginModel copy = *model;
    copy.uid = "2";
    EXPECT_EQ(model->uid, "12345");
}

TEST(PAQILoginModel, CompleteOnlyWithUidTicketAndDisplayName) {
    PAQILoginModel model;
    model.uid = "1";
    model.nxuss = "t";
    EXPECT_FALSE(model.isComplete());
    // An empty display name counts the same as a missing one, so the model turns complete only
    // when the third field has at least one character.
    model.displayname = "";
    EXPECT_FALSE(model.isComplete());
    model.displayname = "n";
    EXPECT_TRUE(model.isComplete());
}

TEST(PAQITOLoginModel, PortraitCarriesAFreshCacheBreaker) {
    zqtest::VirtualTime time;
    // The expected addresses carry the second read here, and they match only if the model sees the
    // same second when it builds its portrait. That is why the virtual clock is set up first.
    const std::string now = std::to_string(static_cast<int64_t>(base::Clock::current().unixTime()));
    struct Case {
        const char* stored;
        std::string shown;
    };
    // An old cdnversion is replaced, not added to: 100 gives way to the current second. An empty
    // portrait stays empty and gets no version, so it can't be mistaken for an address.
    const Case cases[] = {
        {"https://p.example.com/a.jpg?cdnversion=100", "https://p.example.com/a.jpg?cdnversion=" + now},
        {"https://p.example.com/a.jpg?size=2", "https://p.example.com/a.jpg?size=2?cdnversion=" + now},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PAQITOLoginModel model;
        model.setPortrait(std::string(c.stored));
        EXPECT_EQ(model.portrait(), c.shown);
        // The map form must hold the same stamped address as the accessor, not the stored text.
        EXPECT_EQ(model.toDictionary()->get("portrait").stringOr(), c.shown);
    }
    auto map = base::Dictionary::create({{"uid", 12345}, {"email", ""}});
    auto model = PAQITOLoginModel::initWithDictionary(map);
    EXPECT_EQ(model->uid, "12345");
    // An empty text is written; a missing one is left out.
    EXPECT_TRUE(model->toDictionary()->contains("email"));
    EXPECT_FALSE(model->toDictionary()->contains("uname"));
}

class PassportModelsTest : public paqitest::PassportTest {};

TEST_F(PassportModelsTest, ShareStrategyInForce) {
    struct Case {
        const char* name;
        std::optional<std::string> specific;
        std::optional<std::string> global;
        bool quickSignUp;
        int mode;
        int strategy;
    };
    // Quick sign-up wins over everything and gives 0, even with both strategies set to silent.
    // After it comes the specific text, then the global one, then the host's mode. A text that
    // isn't recognised counts as absent: "sometimes" is passed over and the global "choice" gives
    // 3. The mode is handed on unchanged, as the 7 shows.
    const Case cases[] = {
        {"specific silent beats global disabled", "silent", "disabled", false, 2, 2},
        {"unknown specific falls to global", "sometimes", "choice", false, 2, 3},
        {"quick sign-up turns it off", "silent", "silent", true, 2, 0},
        {"the host's mode last", std::nullopt, std::nullopt, false, 7, 7},
        {"specific disabled", "disabled", "silent", false, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The parameters and the manager are shared instances, so without this reset the settings
        // of one row would decide the result of the next.
        paqitest::resetPassportState();
        auto params = PAQILoginParamManager::sharedInstance();
        params->setSpecificShareStrategy(c.specific);
        params->setGlobalShareStrategy(c.global);
        PAQIMainManager::sharedManager()->setQuickUserSignUp(c.quickSignUp);
        PAQIMainManager::sharedManager()->setLoginShareMode(c.mode);
        EXPECT_EQ(params->shareStrategy(), c.strategy);
    }
}

TEST_F(PassportModelsTest, DeviceLoginMapKeepsEachUidOnce) {
    // The second registration of "7" must add nothing, and removing "8", which was never
    // registered, must leave "7" in place.
    PAQIDeviceLoginMap::registerLoginModel(std::optional<std::string>("7"));
    PAQIDeviceLoginMap::registerLoginModel(std::optional<std::string>("7"));
    PAQIDeviceLoginMap::unregisterLoginModel(std::optional<std::string>("8"));
    PAQILoginModel model;
    model.uid = "7";
    EXPECT_TRUE(PAQIDeviceLoginMap::modelFromDeviceLogin(model));
    // The stored array is read directly because a lookup would succeed with one entry or with two.
    // Only the count shows a duplicate.
    auto stored = base::UserDefaults::standard().stringArray(PAQIDeviceLoginMap::kUserDefaultsKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->count(), 1u);
    PAQIDeviceLoginMap::unregisterLoginModel(std::optional<std::string>("7"));
    EXPECT_FALSE(PAQIDeviceLoginMap::modelFromDeviceLogin(model));
    // A missing uid is answered with false, so callers need not test for it first.
    EXPECT_FALSE(PAQIDeviceLoginMap::modelFromDeviceLogin(std::optional<std::string>()));
}

TEST(PAQIUtils, ModuleIdsAndPagesOfAddresses) {
    struct Case {
        const char* url;
        std::optional<std::string> moduleId;
        std::optional<std::string> bundleName;
        std::optional<std::string> purified;
    };
    // The module id drops the scheme, query and fragment but keeps the port, so two ports of a
    // host get separate ids. An ending already there is kept in any letter case: abc.HTML gains no
    // second one. The bundle name is the last part of the path without its ending. An address
    // without a host has no module id and no purified form, yet still has a bundle name.
    const Case cases[] = {
        {"https://example/a/b", "example/a/b.html", "b", "https://example/a/b"},
        {"https://example:8080/a/b?x=1#f", "example:8080/a/b.html", "b", "https://example:8080/a/b"},
        {"https://example/abc.HTML", "example/abc.HTML", "abc", "https://example/abc.HTML"},
        {"https://example/a", "example/a", "a", "https://example/a"},
        {"/relative/path", std::nullopt, "path", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(PAQIUtils::moduleIdForURL(c.url), c.moduleId);
        EXPECT_EQ(PAQIUtils::bundleModuleNameForURL(c.url), c.bundleName);
        EXPECT_EQ(PAQIUtils::purifyURL(c.url), c.purified);
    }
    // The whole id is flattened into one name: slashes become underscores and the ending goes.
    EXPECT_EQ(PAQIUtils::bundleModuleNameForModuleId("host/dir/page.html"), "host_dir_page");
    // Filling goes up to the next multiple of 16 only when needed: 16 bytes stay 16, 17 become 32,
    // and empty input stays empty. No extra block marks the padding, so the reader must know how
    // to strip it.
    EXPECT_EQ(PAQIUtils::paddingBlock(base::Data(16, 1)).size(), 16u);
    EXPECT_EQ(PAQIUtils::paddingBlock(base::Data(17, 1)).size(), 32u);
    EXPECT_EQ(PAQIUtils::paddingBlock(base::Data()).size(), 0u);
}

TEST(PAQIUtils, PathsFromTheServicesDocumentsStayInTheLibraryFolder) {
    // The temporary home has to exist before the default path is asked for, because that path lies
    // under the home's library folder.
    zqtest::TempAppHome home;
    const std::string library = PAQIUtils::defaultPAQIPath();
    EXPECT_EQ(library, (home.home().library() / "paqi").string());
    struct Case {
        const char* id;
        bool allowed;
    };
    // A "." or ".." part, a leading slash or a backslash is enough to refuse an id. The check is
    // on the parts themselves and not on where they lead: "host/./page" would stay inside the
    // folder and is refused all the same.
    const Case cases[] = {
        {"host/passport/login.html", true},
        {"host/../../Documents/db.sqlite", false},
        {"/etc/passwd", false},
        {"..", false},
        {"host/./page", false},
        {"host\\page", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto path = PAQIUtils::pathForModuleId(c.id);
        EXPECT_EQ(path.has_value(), c.allowed);
        if (path) {
            // The slash belongs to the prefix. Without it a neighbouring folder whose name merely
            // starts with "paqi" would pass.
            EXPECT_TRUE(path->starts_with(library + "/"));
        }
    }
    EXPECT_EQ(PAQIUtils::pathForModuleId("host/page"), library + "/host/page.html");
    EXPECT_EQ(PAQIUtils::pathForURL("https://h:81/p/q"), library + "/h:81/p/q.html");
    // Percent escapes are not decoded on the way to a path, so "%2e%2e" stays an ordinary folder
    // name and does not climb to the parent.
    EXPECT_EQ(PAQIUtils::pathForURL("https://h/a/%2e%2e/%2e%2e/x"), library + "/h/a/%2e%2e/%2e%2e/x.html");
}

TEST(PAQIUtils, DeviceIdEncryptionIsFixedForAnIdAndKey) {
    auto first = PAQIUtils::encryptDeviceId(std::string("IMEI-1"), std::string("key"));
    ASSERT_TRUE(first);
    // Equal input gives equal output because the key and the vector both come from the key text
    // alone, with no random part.
    EXPECT_EQ(first, PAQIUtils::encryptDeviceId(std::string("IMEI-1"), std::string("key")));
    // Deciphered with the key and vector the MD5 of the key gives, it is
    // "<base64 id>.<md5(base64 id + key)>" with zero bytes after.
    std::string key = base::md5Hex("key").substr(0, 16);
    // The vector is the sixteen key characters in reverse order: a key starting "0123" gives a
    // vector ending "3210".
    std::string iv(key.rbegin(), key.rend());
    auto clear = base::Cipher::decrypt(base::Cipher::Algorithm::Aes128Cbc, base::Data(key.begin(), key.end()),
                                       base::Data(iv.begin(), iv.end()), base::base64Decode(*first),
                                       base::Cipher::Padding::None);
    ASSERT_TRUE(clear.ok());
    std::string text(clear.value().begin(), clear.value().end());
    // The id encodes to 8 characters, and with the dot and 32 digest digits the text is 41 bytes,
    // filled to 48. The seven zero bytes are cut here, and none can belong to the text itself,
    // which is printable.
    text.erase(text.find_last_not_of('\0') + 1);
    std::string encodedId = base::base64Encode(std::string("IMEI-1"));
    EXPECT_EQ(text, encodedId + "." + base::md5Hex(encodedId + "key"));
    EXPECT_FALSE(PAQIUtils::encryptDeviceId(std::nullopt, std::string("key")));
}

TEST(PAQIUtils, ModelsCopyTheirNineSharedFields) {
    PAQILoginModel model;
    model.uid = "1";
    model.nxuss = "t";
    model.displayname = "d";
    model.oauthType = "15";
    // Fields that are unset stay unset in the copy instead of turning into empty texts, otherwise
    // the way back would not give an equal model.
    auto transfer = PAQIUtils::transferLoginModelFromAPIModel(model);
    EXPECT_EQ(transfer.oauthType, "15");
    EXPECT_EQ(transfer.ptoken, std::nullopt);
    EXPECT_EQ(PAQIUtils::apiModelFromTransferLoginModel(transfer), model);
}

} // namespace
