/*
 * Drives the page cache through whole syncs against a sandbox server. A test registers pages,
 * publishes a configuration document that lists them, runs a sync on the test clock until nothing
 * is left to do, and then compares three places: the status in the user defaults, the files on
 * disk and what loading a page returns. The order matters, because a sync sees only what was
 * published before it. Loaded pages can also be held in memory, so tests that must read the file
 * drop that copy first.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/cache/PAQICacheService.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQILoginParamManager.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/Base64.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using paqitest::PassportTest;

// The patch test expects this whole tag to give way to an inline style element; a page loaded
// without a style sheet at hand must still contain it unchanged.
constexpr const char* kLink = "<link href=\"\" type=text/css rel=stylesheet id=product-skin>";

class PAQICacheServiceTest : public PassportTest {
protected:
    // Steps of a test share one instance, so a page loaded earlier may be answered from memory
    // until clearCachePage is called.
    static std::shared_ptr<PAQICacheService> cache() { return PAQICacheService::sharedInstance(); }

    // A page the sandbox serves under /pages/, with its module id.
    struct Page {
        std::string id;
        std::string url;
        std::string html;
        // The element publish puts into the module list. Its dictionary holds the "ref" to the
        // descriptor, which one test borrows for a forged entry.
        base::Value entry;
    };
    // The id is derived from the address, so calling this twice with one name gives the same
    // module. A second call with a higher version therefore acts as an update of the first page,
    // not as a new one.
    Page addPage(const std::string& name, const std::string& html, int version = 1) {
        Page page;
        page.url = server_.baseUrl() + "/pages/" + name + ".html";
        page.id = PAQIUtils::moduleIdForURL(page.url).value_or("");
        page.html = html;
        page.entry = passport_->addPageModule(page.id, "/pages/" + name + ".html", html, version);
        return page;
    }
    // Replaces the whole document, so a module left out of the list counts as withdrawn at the
    // next sync. The extra text is raw JSON members without outer braces.
    void publish(const std::vector<base::Value>& modules, const std::string& extra = "") {
        auto list = base::Array::create();
        for (const auto& module : modules)
            list->add(module);
        auto document =
            base::Dictionary::create({{"cache", base::Dictionary::create({{"enabled", true}, {"modules", list}})}});
        std::string text = base::Json::write(base::Value(document)).value_or("{}");
        // Cuts the closing brace and splices the members in: {"cache":{...}} with "a":1 becomes
        // {"cache":{...},"a":1}.
        if (!extra.empty())
            text = text.substr(0, text.size() - 1) + "," + extra + "}";
        passport_->setConfiguration(text);
    }
    // Runs one sync to its end: "done" or "error".
    std::string sync() {
        // Stays empty if neither callback runs, so a sync that never ends fails the comparison
        // with "done" as well as with "error".
        std::string outcome;
        cache()->syncCacheStatusOnCompletion([&outcome] { outcome = "done"; }, [&outcome] { outcome = "error"; });
        // The callbacks hold a reference to the local outcome, so they have to run before this
        // method returns.
        time_.runUntilIdle();
        return outcome;
    }
    // Reads the persisted status, not the service's own view. A missing level gives an empty list,
    // so "no status yet" and "no modules kept" look alike here.
    static std::vector<std::string> storedIds() {
        std::vector<std::string> ids;
        auto status = base::UserDefaults::standard().dictionary(PAQICacheService::kCacheStatusKey);
        auto cacheEntry = status ? status->lookup("cache").dictionary() : nullptr;
        auto modules = cacheEntry ? cacheEntry->lookup("modules").array() : nullptr;
        if (modules) {
            for (const auto& module : *modules)
                ids.push_back(module.dictionary()->get("id").stringOr());
        }
        return ids;
    }
    // An id for which no path can be formed counts as having no file.
    static bool fileExists(const std::string& id) {
        auto path = PAQIUtils::pathForModuleId(id);
        return path && base::FileManager::exists(*path);
    }
    // Where the sandbox serves a module's descriptor; the name is the MD5 of the id. Tests route
    // this path again to hand out a descriptor with one wrong field.
    std::string descriptorPath(const std::string& id) const {
        return "/static/apppaqi/modules/" + PAQIStringAdditions::md5Encrypt(id) + ".json";
    }
};

TEST_F(PAQICacheServiceTest, ListedPagesAreCheckedKeptAndServed) {
    auto login = addPage("login", std::string("<html><head>") + kLink + "</head><body>login</body></html>");
    auto reg = addPage("reg", "<html><body>reg</body></html>");
    publish({login.entry, reg.entry}, R"("authorized_domains": ["example.com"], "fast_reg_sms_num": "10690000009")");
    EXPECT_EQ(sync(), "done");
    // The comparison is on vectors, so the stored order has to follow the published order too.
    EXPECT_EQ(storedIds(), (std::vector<std::string>{login.id, reg.id}));
    EXPECT_TRUE(fileExists(login.id));
    EXPECT_EQ(cache()->loadCachePage(reg.id), reg.html);
    // Without the library's style sheet the page keeps its link.
    EXPECT_EQ(cache()->loadCachePage(login.id), login.html);
    // The switches of the document.
    EXPECT_EQ(PAQIMainManager::sharedManager()->fastRegSMSChannel(), "10690000009");
    EXPECT_TRUE(base::UserDefaults::standard().object(PAQICacheService::kAuthorizedDomainsKey).isArray());
    EXPECT_TRUE(PAQIMainManager::sharedManager()->cacheEnabled());

    // Unchanged versions are not fetched again.
    const size_t fetched = server_.requestsTo("/pages/login.html").size();
    EXPECT_EQ(sync(), "done");
    EXPECT_EQ(server_.requestsTo("/pages/login.html").size(), fetched);

    // Pages the document no longer lists are deleted.
    publish({reg.entry});
    EXPECT_EQ(sync(), "done");
    EXPECT_EQ(storedIds(), (std::vector<std::string>{reg.id}));
    EXPECT_FALSE(fileExists(login.id));
    // This page was loaded earlier in the test and clearCachePage was not called, so a copy left
    // in memory would show up here.
    EXPECT_FALSE(cache()->loadCachePage(login.id));
}

TEST_F(PAQICacheServiceTest, ABodyThatIsNoDocumentKeepsTheCache) {
    auto page = addPage("keep", "<html>keep</html>");
    publish({page.entry});
    ASSERT_EQ(sync(), "done");
    // Text that is not JSON, JSON that is not an object, and nothing at all. Each must end in
    // "error" without touching the status or the file.
    for (const char* body : {"<html>captive portal</html>", "[1, 2]", ""}) {
        SCOPED_TRACE(body);
        passport_->setConfiguration(body);
        EXPECT_EQ(sync(), "error");
        EXPECT_EQ(storedIds(), (std::vector<std::string>{page.id}));
        EXPECT_TRUE(fileExists(page.id));
        // Forces the load below to come from the file, which shows that the file itself survived
        // the failed sync.
        cache()->clearCachePage();
        EXPECT_EQ(cache()->loadCachePage(page.id), page.html);
    }
}

// Five modules, each wrong in its own way, go into one document. The sync still ends with "done",
// since a rejected module is left out without failing the rest.
TEST_F(PAQICacheServiceTest, PagesThatFailTheirChecksAreNotKept) {
    peer::Server other;
    ASSERT_TRUE(other.start().ok());
    other.route("/pages/x.html", [](const peer::Request&) { return peer::Response::text("<html>x</html>"); });
    auto tampered = addPage("tampered", "<html>the real page</html>");
    // Routed after addPage, which registers the real page at the same path; the body served now no
    // longer fits the digest of that page.
    server_.route("/pages/tampered.html",
                  [](const peer::Request&) { return peer::Response::text("<html>another page</html>"); });
    auto sized = addPage("sized", "<html>sized</html>");
    // Address, digest and version are right and only the size is wrong: it says 3 where the page
    // has 18 bytes. The digest alone would let it pass.
    server_.route(descriptorPath(sized.id), [url = sized.url, html = sized.html](const peer::Request&) {
        return peer::Response::json(
            base::Json::write(base::Value(base::Dictionary::create({{"download_url", url},
                                                                    {"hash", PAQIStringAdditions::md5Encrypt(html)},
                                                                    {"version", 1},
                                                                    {"size", 3}})))
                .value_or("{}"));
    });
    auto foreign = addPage("foreign", "<html>x</html>");
    // The digest fits what the other server sends, so the host of the download address is the only
    // reason to refuse it.
    server_.route(descriptorPath(foreign.id), [url = other.baseUrl() + "/pages/x.html"](const peer::Request&) {
        return peer::Response::json(base::Json::write(base::Value(base::Dictionary::create(
                                                          {{"download_url", url},
                                                           {"hash", PAQIStringAdditions::md5Encrypt("<html>x</html>")},
                                                           {"version", 1}})))
                                        .value_or("{}"));
    });
    // Module entries whose id would leave the folder or whose descriptor is
    // elsewhere.
    auto escaping =
        base::Value(base::Dictionary::create({{"id", "../../escape"}, {"ref", sized.entry.dictionary()->get("ref")}}));
    auto elsewhere = base::Value(base::Dictionary::create({{"id", "elsewhere"}, {"ref", other.baseUrl() + "/d.json"}}));
    publish({tampered.entry, sized.entry, foreign.entry, escaping, elsewhere});
    EXPECT_EQ(sync(), "done");
    EXPECT_TRUE(storedIds().empty());
    for (const auto& id : {tampered.id, sized.id, foreign.id})
        EXPECT_FALSE(fileExists(id)) << id;
    // No request may arrive at all: the address has to be judged before the download, not the body
    // after it.
    EXPECT_TRUE(other.requestsTo("/pages/x.html").empty());
    EXPECT_TRUE(other.requestsTo("/d.json").empty());
    // Where "../../escape" would land if it were simply appended to the cache folder with ".html"
    // behind it.
    EXPECT_FALSE(base::FileManager::exists(PAQIUtils::defaultPAQIPath() + "/../../escape.html"));
    EXPECT_FALSE(cache()->loadCachePage(std::string("../../escape")));
    // The address and digest belong to a page the sandbox really serves; what is under test is
    // "/abs", an absolute path.
    EXPECT_FALSE(cache()->syncWebContentByDownloadUrl(sized.url, "/abs", PAQIStringAdditions::md5Encrypt(sized.html),
                                                      base::Dictionary()));
}

TEST_F(PAQICacheServiceTest, AChangedVersionReplacesThePageOnlyWhenTheNewOneChecksOut) {
    auto page = addPage("changing", "<html>v1</html>", 1);
    publish({page.entry});
    ASSERT_EQ(sync(), "done");
    // Version 2 whose download does not match its digest: version 1 stays.
    auto v2 = addPage("changing", "<html>v2</html>", 2);
    // Has to follow addPage, which would otherwise put the good version 2 back at this path.
    server_.route("/pages/changing.html",
                  [](const peer::Request&) { return peer::Response::text("<html>bad</html>"); });
    publish({v2.entry});
    ASSERT_EQ(sync(), "done");
    cache()->clearCachePage();
    EXPECT_EQ(cache()->loadCachePage(page.id), "<html>v1</html>");
    auto status = base::UserDefaults::standard().dictionary(PAQICacheService::kCacheStatusKey);
    auto modules = status->lookup("cache").dictionary()->lookup("modules").array();
    ASSERT_EQ(modules->count(), 1u);
    // The stored version must stay 1 along with the page. With 2 recorded, a later sync would take
    // the old page for current and not fetch it again.
    EXPECT_EQ((*modules)[0].dictionary()->get("version").int64Value(), 1);
}

// A kept page damaged on disk (cut, flipped, emptied, or replaced by a torn
// update) is never served: it goes, the next sync fetches it again, and the
// damage is said.
TEST_F(PAQICacheServiceTest, ADamagedKeptPageIsNotServedAndIsFetchedAgain) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string html = "<html><body>the kept page</body></html>";
    // Only the first case changes the length, from 39 bytes to 19. The other two keep 39 bytes,
    // one with the "<" of the body tag turned into "B", so a check of the length alone would miss
    // them.
    const Case kCases[] = {
        {"cut in half", html.substr(0, html.size() / 2)},
        {"a byte flipped", std::string(html).replace(6, 1, "B")},
        {"another page of the same length", std::string(html.size(), 'x')},
    };
    std::vector<std::string> warnings;
    MXPSetLogHandlerForTesting([&warnings](const MXPLogRecord& record) { warnings.push_back(record.message); });
    // A failed ASSERT leaves the test early, so the handler is removed by a destructor. It is
    // declared after warnings and thus destroyed first, while the list the handler refers to still
    // exists.
    struct Unhook {
        ~Unhook() { MXPSetLogHandlerForTesting({}); }
    } unhook;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto page = addPage("damaged", html);
        publish({page.entry});
        ASSERT_EQ(sync(), "done");
        const auto path = PAQIUtils::pathForModuleId(page.id);
        // Written behind the service's back after a good sync, so what was recorded about the page
        // still describes the intact bytes.
        ASSERT_TRUE(path && base::FileManager::writeFileAtomically(*path, c.bytes, 0600).ok());
        const size_t fetched = server_.requestsTo("/pages/damaged.html").size();
        // Drops messages from the sync above, so that the count below covers the failed load
        // alone.
        warnings.clear();

        cache()->clearCachePage();
        EXPECT_FALSE(cache()->loadCachePage(page.id));
        EXPECT_FALSE(fileExists(page.id));
        EXPECT_EQ(warnings.size(), 1u);
        // The sync that follows fetches it again, though its version is the same.
        EXPECT_EQ(sync(), "done");
        EXPECT_EQ(server_.requestsTo("/pages/damaged.html").size(), fetched + 1);
        cache()->clearCachePage();
        EXPECT_EQ(cache()->loadCachePage(page.id), html);
    }
}

TEST_F(PAQICacheServiceTest, PagesArePatchedWithTheLibrarysStyleAndPictures) {
    const auto folder = home_.home().root() / "Resources";
    ASSERT_TRUE(base::FileManager::createDirectory(folder.string(), 0700).ok());
    // The bracketed name is a placeholder that is replaced with the picture as a data address when
    // the style is inlined.
    ASSERT_TRUE(base::FileManager::writeFileAtomically((folder / "paqi-custom-style.css").string(),
                                                       ".logo{background:url([pass_header_logo_img])}", 0600)
                    .ok());
    ASSERT_TRUE(base::FileManager::writeFileAtomically((folder / "paqi-nav-top-logo.png").string(), "PNG", 0600).ok());
    PAQISettings::setApplication({"com.zequa.hd", "6.8.0.1", folder.string()});
    auto page = addPage("styled", std::string("<head>") + kLink + "</head>");
    publish({page.entry});
    ASSERT_EQ(sync(), "done");
    // "PNG" is UE5H in Base64, so the background ends up as url(data:image/png;base64,UE5H).
    EXPECT_EQ(cache()->loadCachePage(page.id),
              "<head><style type=\"text/css\">.logo{background:url(data:image/png;base64," + base::base64Encode("PNG") +
                  ")}</style></head>");
    // A built-in page stands in for a module without a file.
    const std::string builtIn = "passport.example.com/wp/login.html";
    // Slashes become underscores and the .html ending is dropped, which gives a flat file name for
    // the resource folder.
    EXPECT_EQ(PAQIUtils::bundleModuleNameForModuleId(builtIn), "passport.example.com_wp_login");
    // Asked once before the file exists and once after, so a failed lookup must not be remembered.
    EXPECT_FALSE(cache()->loadCachePage(builtIn));
    ASSERT_TRUE(base::FileManager::writeFileAtomically((folder / "passport.example.com_wp_login.html").string(),
                                                       "<p>built in</p>", 0600)
                    .ok());
    EXPECT_EQ(cache()->loadCachePage(builtIn), "<p>built in</p>");
}

TEST_F(PAQICacheServiceTest, ConfigurationAddressChangesEveryFiveMinutes) {
    const std::string online = PAQICacheService::configurationUrl(1, 600.0);
    // A search with rfind from position 0 tests for a prefix; what follows "di=" is left out of
    // the comparison.
    EXPECT_EQ(online.rfind(server_.baseUrl() + "/static/apppaqi/conf/config.txt?cdnversion=2&di=", 0), 0u) << online;
    // The number is the time divided by 300 and rounded down: 600 and 899 both give 2, and 900
    // gives 3.
    EXPECT_NE(PAQICacheService::configurationUrl(1, 899.0).find("cdnversion=2&"), std::string::npos);
    EXPECT_NE(PAQICacheService::configurationUrl(1, 900.0).find("cdnversion=3&"), std::string::npos);
    EXPECT_NE(PAQICacheService::configurationUrl(2, 0).find("/export/paqi/paqi-config.txt?cdnversion=0&"),
              std::string::npos);
    EXPECT_TRUE(PAQICacheService::isServiceAddress(server_.baseUrl() + "/a", 1));
    EXPECT_FALSE(PAQICacheService::isServiceAddress("https://elsewhere.example/a", 1));
    EXPECT_FALSE(PAQICacheService::isServiceAddress("not a url", 1));
}

TEST_F(PAQICacheServiceTest, ShareStrategiesOfTheDocument) {
    // The document has no "cache" part and the sync must still succeed. Of the specific strategies
    // the one under "zq" applies, the tpl this app sends in its log events; "other" has no effect.
    passport_->setConfiguration(
        R"({"global_share_strategy": "silent", "specific_share_strategy": {"zq": "choice", "other": "disable"}})");
    ASSERT_EQ(sync(), "done");
    EXPECT_EQ(PAQILoginParamManager::sharedInstance()->globalShareStrategy(), "silent");
    EXPECT_EQ(PAQILoginParamManager::sharedInstance()->specificShareStrategy(), "choice");
}

} // namespace
