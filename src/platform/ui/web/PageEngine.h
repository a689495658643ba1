#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The page a web view shows.
struct WebPage {
    std::string url;
    std::string html;
};

// Runs the scripts a program hands a web view and answers synchronously
// with a string, as the platform's script evaluation does.
class PageEngine {
public:
    virtual ~PageEngine() = default;
    // The script's result as text; empty when it gives nothing or fails.
    virtual std::string evaluate(const WebPage& page, std::string_view script) = 0;
};

// A page engine programmed by script text, for tests and the sandbox: a
// registered answer for the exact script (surrounding blanks and a final
// ";" ignored) comes first, then one for the longest registered prefix;
// otherwise "document.title" reads the page's <title>, "document.URL",
// "location.href" and "window.location.href" its address, and anything else
// answers "". Every script asked is kept in order.
class ScriptedPageEngine final : public PageEngine {
public:
    using Handler = std::function<std::string(const WebPage& page, std::string_view script)>;

    std::string evaluate(const WebPage& page, std::string_view script) override;

    void answer(std::string script, Handler handler);
    void answer(std::string script, std::string result);
    void answerPrefix(std::string prefix, Handler handler);

    const std::vector<std::string>& evaluatedScripts() const { return evaluated_; }

    // The text of the first <title> element, entities decoded, blanks
    // trimmed.
    static std::string titleOf(std::string_view html);

private:
    std::map<std::string, Handler, std::less<>> exact_;
    std::map<std::string, Handler, std::less<>> prefixes_;
    std::vector<std::string> evaluated_;
};

} // namespace ui
