/*
 * Sends log events and examines the pixel requests that reach the sandbox server at /v.gif. A test
 * fires its events, runs the test clock until idle, and only then reads the query items, pairing
 * requests with events by their order. A helper decrypts the device information of an event to
 * find the interface it was built for. One test moves the log host by a setting, and another
 * checks the query encoding without any request.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/common/PAQISettings.h"
#include "paqi/log/PAQILogService.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/Base64.h"
#include "platform/base/Cipher.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using paqitest::PassportTest;

class PAQILogServiceTest : public PassportTest {
protected:
    static std::shared_ptr<PAQILogService> log() { return PAQILogService::sharedInstance(); }
    std::vector<peer::Request> pixels() const { return server_.requestsTo("/v.gif"); }
    // Returns the first value under the name. A missing item gives nullopt, which stays distinct
    // from an item with an empty value.
    static std::optional<std::string> item(const peer::Request& request, const std::string& name) {
        for (const auto& [key, value] : request.queryItems) {
            if (key == name)
                return value;
        }
        return std::nullopt;
    }
};

TEST_F(PAQILogServiceTest, EachEventIsOnePixelWithItsName) {
    // A login exists: no event carries its ticket.
    addAccount("6100", "nina");
    PAQILoginShareService::sharedInstance()->updateCurrentLoginModel(transferLogin("6100"));
    log()->enhancedLogForItem(0);
    log()->enhancedLogForItem(5);
    log()->silentLoginLog();
    log()->sendLogoutLog();
    // 8 and -1 lie just outside the known items 0 to 7 and must send nothing, so the six calls
    // leave four pixels.
    log()->enhancedLogForItem(8);
    log()->enhancedLogForItem(-1);
    time_.runUntilIdle();
    auto requests = pixels();
    // Has to stop the test on a mismatch, because the lines below index into the list.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(item(requests[0], "name"), "pv_login");
    EXPECT_EQ(item(requests[0], "clientfrom"), "mobilesdk_enhanced");
    EXPECT_EQ(item(requests[0], "cuid"), PAQILoginShareService::sharedInstance()->PAQIUDID());
    EXPECT_EQ(item(requests[0], "tpl"), "zq");
    EXPECT_EQ(item(requests[0], "pid"), "111");
    EXPECT_EQ(item(requests[0], "type"), "1023");
    EXPECT_EQ(item(requests[0], "app_version"), "6.8.0.1");
    EXPECT_TRUE(item(requests[0], "di"));
    EXPECT_EQ(item(requests[1], "name"), "num_reg_va");
    EXPECT_EQ(item(requests[2], "name"), "silent_login_share");
    EXPECT_EQ(item(requests[2], "login_share_strategy"), "silent");
    EXPECT_EQ(item(requests[3], "name"), "sdk_api_logout");
    const auto login = PAQILoginShareService::sharedInstance()->readCurrentLoginModel();
    for (const auto& request : requests) {
        // Searches the raw request target instead of single items, so the ticket would be noticed
        // under whatever name it was sent.
        EXPECT_EQ(request.target.find(*login->nxuss), std::string::npos) << request.target;
        EXPECT_EQ(request.target.find("PTOKEN"), std::string::npos) << request.target;
    }
}

// The interface the event's device information was built for.
std::optional<std::string> interfaceOfDeviceInfo(const std::optional<std::string>& di) {
    // The text is a 16-character IV, an underscore and the Base64 ciphertext. The length is
    // checked first so that index 16 exists.
    if (!di || di->size() < 17 || (*di)[16] != '_')
        return std::nullopt;
    const std::string iv = di->substr(0, 16);
    // The IV characters are used as bytes just as they stand. Padding is not removed, so filler
    // may remain at the end of the record; the split below ignores it.
    auto clear = base::Cipher::decrypt(
        base::Cipher::Algorithm::Aes128Cbc, base::Data(paqitest::kDeviceInfoKey, paqitest::kDeviceInfoKey + 16),
        base::Data(iv.begin(), iv.end()), base::base64Decode(di->substr(17)), base::Cipher::Padding::None);
    if (!clear.ok())
        return std::nullopt;
    std::string record(clear.value().begin(), clear.value().end());
    std::vector<std::string> fields;
    size_t start = 0;
    // Collects only fields closed by a separator: "a", "b" and "c" joined by \x01 give "a" and
    // "b", and the tail is dropped.
    for (size_t at = record.find('\x01'); at != std::string::npos; at = record.find('\x01', start)) {
        fields.push_back(record.substr(start, at - start));
        start = at + 1;
    }
    // The interface is the eleventh field. A record with fewer closed fields gives nullopt, which
    // then fails the comparison with the expected name.
    return fields.size() > 10 ? std::optional(fields[10]) : std::nullopt;
}

TEST_F(PAQILogServiceTest, EveryEventCarriesItsOwnFields) {
    // One event and what its pixel must carry. An empty optional is an expectation too: the item
    // has to be absent.
    struct Case {
        std::function<void()> send;
        const char* name;
        std::optional<std::string> clientfrom;
        std::optional<std::string> strategy;
        // The interface of the device information; none: no "di".
        std::optional<std::string> interface;
        // Whether the "v" stamp has a decimal point.
        bool fraction;
        // Whether the event carries a new id of its own in place of the shared PAQIUDID.
        bool freshCuid;
    };
    // Returns a closure, so the event is sent in the loop below and not while the table is being
    // built.
    const auto enhanced = [](int item) {
        return [item] {
            log()->enhancedLogForItem(item);
        };
    };
    const std::string clientfrom = "mobilesdk_enhanced";
    // The order of the rows is the order in which pixels are expected. Items come in pairs that
    // share an interface, such as 0 and 1 for login. The silent login is listed twice so that its
    // two ids can be compared.
    const Case cases[] = {
        {enhanced(0), "pv_login", clientfrom, std::nullopt, "/v2/paqi/login", false, false},
        {enhanced(1), "num_login_va", clientfrom, std::nullopt, "/v2/paqi/login", false, false},
        {enhanced(2), "pv_slogin", clientfrom, std::nullopt, "/v2/paqi/getdpass", false, false},
        {enhanced(3), "num_slogin_va", clientfrom, std::nullopt, "/v2/paqi/getdpass", false, false},
        {enhanced(4), "pv_reg", clientfrom, std::nullopt, "/v2/paqi/applyregcode", false, false},
        {enhanced(5), "num_reg_va", clientfrom, std::nullopt, "/v2/paqi/applyregcode", false, false},
        {enhanced(6), "pv_qreg", clientfrom, std::nullopt, "/v2/paqi/reg/quick", false, false},
        {enhanced(7), "num_qreg_va", clientfrom, std::nullopt, "/v2/paqi/reg/quick", false, false},
        {[] { log()->silentLoginLog(); }, "silent_login_share", std::nullopt, "silent", std::nullopt, true, true},
        {[] { log()->silentLoginLog(); }, "silent_login_share", std::nullopt, "silent", std::nullopt, true, true},
        {[] { log()->sendLogoutLog(); }, "sdk_api_logout", clientfrom, std::nullopt, "sdk_api_logout", false, false},
        {[] { log()->sendLogoutLog(); }, "sdk_api_logout", clientfrom, std::nullopt, "sdk_api_logout", false, false},
    };
    // All events are sent before the clock runs, so the requests can be matched to the rows by
    // index.
    for (const auto& c : cases)
        c.send();
    time_.runUntilIdle();
    const auto requests = pixels();
    ASSERT_EQ(requests.size(), std::size(cases));
    const auto udid = PAQILoginShareService::sharedInstance()->PAQIUDID();
    std::set<std::string> freshCuids;
    for (size_t i = 0; i < requests.size(); ++i) {
        const auto& c = cases[i];
        const auto& request = requests[i];
        SCOPED_TRACE(std::to_string(i) + " " + c.name);
        EXPECT_EQ(item(request, "name"), c.name);
        for (const auto& [key, value] : {std::pair<const char*, const char*>{"pid", "111"},
                                         {"type", "1023"},
                                         {"device", "ios"},
                                         {"tpl", "zq"},
                                         {"sdk_version", "6.11.2"},
                                         {"app_version", "6.8.0.1"}})
            EXPECT_EQ(item(request, key), value) << key;
        EXPECT_EQ(item(request, "clientfrom"), c.clientfrom);
        EXPECT_EQ(item(request, "login_share_strategy"), c.strategy);
        if (c.interface)
            EXPECT_EQ(interfaceOfDeviceInfo(item(request, "di")), c.interface);
        else
            EXPECT_FALSE(item(request, "di"));
        const auto stamp = item(request, "v").value_or("");
        EXPECT_EQ(stamp.find('.') != std::string::npos, c.fraction) << stamp;
        const auto cuid = item(request, "cuid");
        ASSERT_TRUE(cuid);
        if (c.freshCuid) {
            EXPECT_EQ(cuid->size(), 36u);
            EXPECT_NE(cuid, udid);
            // A set folds equal ids into one, so a repeated id would leave fewer than two entries
            // at the end.
            freshCuids.insert(*cuid);
        } else {
            EXPECT_EQ(cuid, udid);
        }
    }
    // Each silent login names a client of its own.
    EXPECT_EQ(freshCuids.size(), 2u);
}

TEST_F(PAQILogServiceTest, TheLogHostIsASetting) {
    peer::Server logs;
    ASSERT_TRUE(logs.start().ok());
    logs.route("/v.gif", [](const peer::Request&) { return peer::Response::binary("GIF89a", "image/gif"); });
    auto settings = this->settings();
    // Installed before the event is sent. The pixel must then arrive at the second server alone,
    // with none at the sandbox.
    settings->set("passportLogServer", logs.baseUrl());
    installSettings(settings);
    log()->sendLogoutLog();
    time_.runUntilIdle();
    EXPECT_EQ(logs.requestsTo("/v.gif").size(), 1u);
    EXPECT_TRUE(pixels().empty());
}

TEST_F(PAQILogServiceTest, QueryTextEncodesNamesAndValues) {
    auto params = base::Dictionary::create({{"a b", "c&d"}, {"n", 5}, {"z", "é"}});
    // Names are encoded like values: a space becomes "+", "&" becomes %26 so that it cannot split
    // the pair, and "é" becomes its two UTF-8 bytes. The number 5 is written as plain digits.
    EXPECT_EQ(PAQILogService::queryFromDictionary(*params), "a+b=c%26d&n=5&z=%C3%A9");
    // 36 characters are the usual text form of a UUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(PAQILogService::uuid().size(), 36u);
}

} // namespace
