// The sample forum's post search.
#include "peer/SampleForum.h"

#include "peer/SampleForumContent.h"

#include <algorithm>

namespace peer {

using base::Array;
using base::Dictionary;
using base::Value;

namespace {

// One matching sentence; whole replies and titles are looked up again through `thread` when the
// page is built.
struct Hit {
    // An index into the content's threads, not the thread's id, so it holds only while that list
    // is unchanged.
    size_t thread = 0;
    // 0: the thread's first post; otherwise a reply floor of it.
    int floor = 0;
    std::string content;
    // Set on a thread's replies too, so sorting by relevance lifts them together with its first
    // post.
    bool inTitle = false;
};

// `text` with every `word` in it between the marks the client highlights.
std::string marked(const std::string& text, std::string_view word) {
    std::string out;
    size_t from = 0;
    // Each search resumes just past the last match, so matches never overlap: "aa" in "aaa" gives
    // "<em>aa</em>a".
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, from)) {
        out.append(text, from, at - from);
        out += "<em>";
        out.append(word);
        out += "</em>";
        from = at + word.size();
    }
    // The rest after the last match, or the whole text when there was none.
    out.append(text, from, std::string::npos);
    return out;
}

} // namespace

// Collects every hit first and cuts the page last, because the totals and the order need the full
// set. The match is an exact byte comparison, so letter case counts.
base::Value SampleForum::searchData(std::string_view word, int pn, bool relevance, bool threadsOnly) const {
    pn = std::max(pn, 1);
    const auto& content = *content_;
    std::vector<Hit> hits;
    for (size_t i = 0; i < content.threads.size(); ++i) {
        const auto& thread = content.threads[i];
        const bool inTitle = thread.title.find(word) != std::string::npos;
        // The thread's text is its first post; each further sentence a reply.
        for (size_t s = 0; s < thread.abstract.size(); ++s) {
            const bool inText = thread.abstract[s].find(word) != std::string::npos;
            if (s > 0 && threadsOnly)
                break;
            // A title match counts for the first post only; otherwise each reply of that thread
            // would be a hit without holding the word itself.
            if (inText || (s == 0 && inTitle))
                hits.push_back({i, static_cast<int>(s), thread.abstract[s], inTitle});
        }
    }
    // Newest first; by relevance, hits in the title before the others.
    std::stable_sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) {
        if (relevance && a.inTitle != b.inTitle)
            return a.inTitle;
        // Hits of one thread share its time and compare equal, so the stable sort leaves them in
        // floor order.
        return content.threads[a.thread].lastTime > content.threads[b.thread].lastTime;
    });
    const int total = static_cast<int>(hits.size());
    // Rounds up: with 10 hits a page, 21 hits give (21 + 9) / 10 = 3 pages. No hits still count as
    // one page.
    const int pages = std::max(1, (total + kSearchPageSize - 1) / kSearchPageSize);
    auto posts = Array::create();
    // A page past the last starts beyond `total`, so the loop does not run and the list stays
    // empty.
    for (int i = (pn - 1) * kSearchPageSize; i < std::min(total, pn * kSearchPageSize); ++i) {
        const auto& hit = hits[static_cast<size_t>(i)];
        const auto& thread = content.threads[hit.thread];
        const auto& author = content.users[thread.author];
        // The post id is the thread id with the floor as an added last digit: thread 12, floor 3
        // gives 123. Ids stay distinct while floors are below 10.
        posts->add(Dictionary::create({{"tid", std::to_string(thread.id)},
                                       {"pid", std::to_string(thread.id * 10 + hit.floor)},
                                       {"time", std::to_string(thread.lastTime - hit.floor * 600)},
                                       {"title", marked(thread.title, word)},
                                       {"content", marked(hit.content, word)},
                                       {"fname", kForumName},
                                       {"is_floor", "0"},
                                       {"is_replay", hit.floor > 0 ? "1" : "0"},
                                       {"author", Dictionary::create({{"name_show", author.nameShow}})}}));
    }
    // The current page is echoed as asked for, only raised to 1, so past the end it can exceed the
    // page total; there is then no next page but still a previous one.
    return Value(Dictionary::create(
        {{"post_list", posts},
         {"page", Dictionary::create({{"page_size", std::to_string(kSearchPageSize)},
                                      {"current_page", std::to_string(pn)},
                                      {"offset", std::to_string((pn - 1) * kSearchPageSize)},
                                      {"total_page", std::to_string(pages)},
                                      {"total_count", std::to_string(total)},
                                      {"has_more", pn < pages ? "1" : "0"},
                                      {"has_prev", pn > 1 ? "1" : "0"}})}}));
}

} // namespace peer
