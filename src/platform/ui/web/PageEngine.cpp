/*
 * Answers page scripts by lookup, without running any JavaScript. Registered scripts and prefixes
 * are stored in normalized form, and evaluate() normalizes what it is asked in the same way, so
 * both sides compare alike. Registered answers win over the built-in ones, which read the title or
 * address of the page passed in.
 */
#include "platform/ui/web/PageEngine.h"

#include "platform/base/StringUtils.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ui {

namespace {

// Blanks and semicolons are stripped in turns, so "a ; ;" ends as "a".
std::string normalized(std::string_view script) {
    std::string text = base::trim(script);
    while (!text.empty() && text.back() == ';')
        text = base::trim(std::string_view(text).substr(0, text.size() - 1));
    return text;
}

// Makes a single pass and does not read its output again, so "&amp;lt;" gives "&lt;" and not "<".
// An entity that is not in the table stays as written.
std::string decodeEntities(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEntities{{
        {"&amp;", "&"},
        {"&lt;", "<"},
        {"&gt;", ">"},
        {"&quot;", "\""},
        {"&#39;", "'"},
        {"&nbsp;", " "},
    }};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, character] : kEntities) {
                if (text.substr(i).starts_with(entity)) {
                    out += character;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

} // namespace

std::string ScriptedPageEngine::evaluate(const WebPage& page, std::string_view script) {
    evaluated_.emplace_back(script);
    std::string text = normalized(script);
    // Handlers get the script as it was asked, not the normalized text.
    if (auto exact = exact_.find(text); exact != exact_.end())
        return exact->second(page, script);
    const Handler* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, handler] : prefixes_) {
        // With prefixes "go" and "goto", the script "goto(1)" picks "goto", as 4 >= 2. The >= also
        // lets an empty prefix match, as a last resort before the built-in answers.
        if (text.starts_with(prefix) && prefix.size() >= bestLength) {
            best = &handler;
            bestLength = prefix.size();
        }
    }
    if (best)
        return (*best)(page, script);
    if (text == "document.title")
        return titleOf(page.html);
    if (text == "document.URL" || text == "location.href" || text == "window.location.href")
        return page.url;
    return {};
}

void ScriptedPageEngine::answer(std::string script, Handler handler) {
    exact_[normalized(script)] = std::move(handler);
}

void ScriptedPageEngine::answer(std::string script, std::string result) {
    answer(std::move(script), [result = std::move(result)](const WebPage&, std::string_view) { return result; });
}

void ScriptedPageEngine::answerPrefix(std::string prefix, Handler handler) {
    prefixes_[normalized(prefix)] = std::move(handler);
}

// Searches a lower-case copy but cuts from `html`, so the title keeps its case. With the opening
// tag's ">" at 6 and the closing tag at 16, the 16 - 6 - 1 = 9 characters between them are taken.
// A missing ">" or closing tag gives an empty string.
std::string ScriptedPageEngine::titleOf(std::string_view html) {
    // ASCII only, so that offsets stay those of `html`.
    std::string lower(html);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    size_t open = lower.find("<title");
    if (open == std::string::npos)
        return {};
    // Looking for ">" separately lets the opening tag carry attributes.
    size_t start = lower.find('>', open);
    if (start == std::string::npos)
        return {};
    size_t end = lower.find("</title", start);
    if (end == std::string::npos)
        return {};
    return base::trim(decodeEntities(html.substr(start + 1, end - start - 1)));
}

} // namespace ui
