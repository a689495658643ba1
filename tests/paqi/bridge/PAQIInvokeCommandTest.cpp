/*
 * Checks three text rules of the bridge without a web view or a server: how a command text splits
 * into name, parameters and callback id, which callback ids are accepted, and which script an
 * answer becomes. Each test walks a table and puts the row's text or name into the failure trace.
 * The id rule also guards the scripts: an answer writes the id bare into the call, so an id
 * outside the rule must yield no script.
 */
#include "paqi/bridge/PAQIInvokeCommand.h"
#include "paqi/bridge/PAQIPlugin.h"

#include "platform/base/Json.h"

#include <gtest/gtest.h>

namespace {

TEST(PAQIInvokeCommand, Grammar) {
    struct Case {
        const char* text;
        bool parses;
        std::string command;
        std::string params;
        std::string callBackId;
    };
    const Case cases[] = {
        {"getAccountsInfo/{}/7", true, "getAccountsInfo", "{}", "7"},
        {"cmd/{\"a\":1}/cb_1", true, "cmd", R"({"a":1})", "cb_1"},
        // Only the first and the last "/" split: a URL in the JSON stays whole.
        {"open/{\"url\":\"https://a.example/b/c\"}/9", true, "open", R"({"url":"https://a.example/b/c"})", "9"},
        {"cmd//", true, "cmd", "{}", ""},
        {"//", true, "", "{}", ""},
        {"cmd/[1,2]/3", true, "cmd", "{}", "3"},
        {"cmd/not json/3", true, "cmd", "{}", "3"},
        {"cmd/\"text\"/3", true, "cmd", "{}", "3"},
        {"cmd/{\"a\":1}", false, "", "", ""},
        {"ready", false, "", "", ""},
        {"", false, "", "", ""},
        {"/", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto command = PAQIInvokeCommand::parse(c.text);
        // A mismatch leaves the whole test here, so the fields below are read only when the
        // outcome agrees with the table.
        ASSERT_EQ(command.has_value(), c.parses);
        if (!command)
            continue;
        EXPECT_EQ(command->command, c.command);
        // Compared as rewritten JSON, so parameters that are not an object show up as an empty
        // one: cmd/[1,2]/3 gives {} and still keeps its id 3.
        EXPECT_EQ(base::Json::write(base::Value(command->paramsInfo)), c.params);
        EXPECT_EQ(command->callBackId, c.callBackId);
    }
}

TEST(PAQIInvokeCommand, CallbackIds) {
    struct Case {
        std::string id;
        bool valid;
    };
    // The length limit is inclusive: 64 characters pass and 65 do not. The last row gives its
    // length of 3, as a bare literal would end at the zero byte and leave a valid "a".
    const Case cases[] = {
        {"7", true},
        {"cb_1", true},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {"", false},
        {"1);alert(1", false},
        {"a b", false},
        {"a-b", false},
        {"a.b", false},
        {"\xC3\xA9", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(PAQIInvokeCommand::isValidCallbackId(c.id), c.valid);
    }
}

TEST(PAQIPlugin, AnswerScripts) {
    struct Case {
        const char* name;
        bool success;
        std::shared_ptr<base::Dictionary> answer;
        std::optional<std::string> id;
        // No value means that no script may be built at all.
        std::optional<std::string> script;
    };
    const Case cases[] = {
        {"success", true, base::Dictionary::create({{"errno", "0"}}), "7",
         R"(window.paqi_bridge.callbackSuccess(7, {"errno":"0"}))"},
        {"error", false, base::Dictionary::create({{"errno", "-1"}}), "cb",
         R"(window.paqi_bridge.callbackError(cb, {"errno":"-1"}))"},
        {"no answer sends {}", true, nullptr, "1", "window.paqi_bridge.callbackSuccess(1, {})"},
        {"no id sends 0", true, base::Dictionary::create(), std::nullopt, "window.paqi_bridge.callbackSuccess(0, {})"},
        {"an empty id is no id", true, base::Dictionary::create(), "", std::nullopt},
        {"a script in the id", true, base::Dictionary::create(), "1);steal(document.cookie", std::nullopt},
        {"quotes in the answer stay in the string", true, base::Dictionary::create({{"m", "\");x(\""}}), "2",
         R"(window.paqi_bridge.callbackSuccess(2, {"m":"\");x(\""}))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PAQIPlugin::callbackScript(c.success, c.answer, c.id), c.script);
    }
}

} // namespace
