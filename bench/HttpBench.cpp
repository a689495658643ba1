/*
 * Times a burst of 1,000 small form posts to one peer server in three ways: through
 * net::HttpClient, on a single curl easy handle and on curl multi with ten handles. The client's
 * posts come from clientPost and the raw ones from formBody and configurePost, which have to
 * describe the same request. checkSameRequests compares what the peer received from each side
 * before the client's timed loop starts. Client events arrive on the main run loop, so the code
 * that waits for them has to turn that loop itself.
 */
#include "platform/net/CookieStore.h"
#include "platform/net/HttpClient.h"

#include "platform/base/RunLoop.h"

#include "peer/Server.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBurst = 1000;
// Must not exceed kBurst: the multi benchmark gives every handle a first post without checking how
// many are left.
constexpr int kSlots = 10;

peer::Server& benchPeer() {
    static peer::Server server;
    // The initializer runs once, so the server is started and given its route by whichever
    // benchmark asks first. The path here has to match the one in postUrl and in requestsTo.
    static const bool started = [] {
        if (!server.start().ok())
            return false;
        server.route("/c/s/sync", [](const peer::Request&) { return peer::Response::json(R"({"error_code":"0"})"); });
        return true;
    }();
    if (!started)
        std::abort();
    return server;
}

std::string postUrl() {
    return benchPeer().baseUrl() + "/c/s/sync";
}

// The encoded form of clientPost's values, in the same order; for index 7 it ends in "seq=7". The
// values hold only characters that form encoding leaves alone, so plain concatenation is enough. A
// field changed here has to change in clientPost too, or checkSameRequests stops the benchmark.
std::string formBody(int index) {
    return "_client_type=2&_client_version=6.8.0.1&net_type=1&zqs=abcdef&seq=" + std::to_string(index);
}

net::HttpRequest clientPost(const std::string& url, int index) {
    net::HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.bodyFormat = net::HttpRequest::BodyFormat::UrlEncoded;
    request.formValues = {{"_client_type", "2"},
                          {"_client_version", "6.8.0.1"},
                          {"net_type", "1"},
                          {"zqs", "abcdef"},
                          {"seq", std::to_string(index)}};
    return request;
}

// Takes the reply body in place of curl's default, which writes it to stdout. Any return value
// other than the full byte count would make curl fail the transfer.
size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The header lines the client sends with a form post beyond curl's own: the
// raw side sends them too, so that both put the same requests on the wire
// (checkSameRequests) and the ratio measures the layer, not the requests.
curl_slist* clientHeaderLines() {
    // curl keeps the pointer to a header list and does not copy it, so the list stays alive for
    // the whole process and is shared by all handles.
    static curl_slist* const lines = [] {
        curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
        return curl_slist_append(list, "Accept-Encoding: gzip, deflate");
    }();
    return lines;
}

void configurePost(CURL* easy, const std::string& url, const std::string& body) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, clientHeaderLines());
    // The size has to be set before COPYPOSTFIELDS, which copies that many bytes at the moment of
    // the call.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    // The copying option is needed because callers pass a temporary body that is gone before the
    // transfer runs.
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
}

// Method, target, every header line in order and the body, as the peer got them.
std::string wireText(const peer::Request& request) {
    std::string text = request.method + " " + request.target + "\n";
    for (const auto& [name, value] : request.headers.items())
        text += name + ": " + value + "\n";
    return text + "\n" + request.body;
}

// Sends the same post once through each side and fails the benchmark when
// the peer did not get the same request from both.
bool checkSameRequests(benchmark::State& state, net::HttpClient& client) {
    const auto url = postUrl();
    // Earlier records would break the count of exactly two requests below.
    benchPeer().clearRecords();
    bool done = false;
    net::HttpClient::Events events;
    events.finished = [&done](net::HttpResponse) {
        done = true;
    };
    events.failed = [](base::Error) {
        std::abort();
    };
    client.start(clientPost(url, 0), std::move(events));
    // The finished event captures a local by reference, so the function must not go on before it
    // has fired. A failure aborts, so it cannot leave this loop waiting.
    while (!done)
        base::RunLoop::main().runOnce(1.0);
    CURL* easy = curl_easy_init();
    configurePost(easy, url, formBody(0));
    const bool sent = curl_easy_perform(easy) == CURLE_OK;
    curl_easy_cleanup(easy);
    // The client's post had finished before curl's began, so the first record is the client's and
    // the second is the raw one.
    const auto received = benchPeer().requestsTo("/c/s/sync");
    benchPeer().clearRecords();
    if (!sent || received.size() != 2)
        std::abort();
    if (wireText(received[0]) == wireText(received[1]))
        return true;
    state.SkipWithError(
        ("the two sides send different requests:\n" + wireText(received[0]) + "\n---\n" + wireText(received[1]))
            .c_str());
    return false;
}

// 1,000 small form posts through net::HttpClient, delivered on the main loop.
void BM_HttpClientFormPosts(benchmark::State& state) {
    // The options hold a pointer to this store; being declared before the client, it is destroyed
    // after it.
    net::CookieStore cookies;
    net::HttpClient::Options options;
    options.allowsPlainHttp = true;
    options.cookieStore = &cookies;
    net::HttpClient client(options);
    const auto url = postUrl();
    if (!checkSameRequests(state, client))
        return;
    for (auto _ : state) {
        // The events of this burst refer to this counter, so the iteration ends only once all
        // 1,000 have come in.
        int done = 0;
        for (int i = 0; i < kBurst; ++i) {
            auto request = clientPost(url, i);
            net::HttpClient::Events events;
            events.finished = [&done](net::HttpResponse) {
                ++done;
            };
            events.failed = [](base::Error) {
                std::abort();
            };
            client.start(std::move(request), std::move(events));
        }
        while (done < kBurst)
            base::RunLoop::main().runOnce(1.0);
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
// Wall time is the measure here, since a burst is largely waiting, which CPU time would not show.
BENCHMARK(BM_HttpClientFormPosts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same burst on one reused curl easy handle, one post after another.
void BM_CurlEasySequentialFormPosts(benchmark::State& state) {
    const auto url = postUrl();
    CURL* easy = curl_easy_init();
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            // Setting the options again leaves the handle's open connection in place, so later
            // posts can reuse it.
            configurePost(easy, url, formBody(i));
            if (curl_easy_perform(easy) != CURLE_OK)
                std::abort();
        }
    }
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_CurlEasySequentialFormPosts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same burst on raw curl multi with ten easy handles at once: the
// concurrency the client uses, without its queue, events and cookies.
void BM_CurlMultiFormPosts(benchmark::State& state) {
    const auto url = postUrl();
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> handles(kSlots);
    for (auto& easy : handles)
        easy = curl_easy_init();
    for (auto _ : state) {
        int sent = 0;
        int finished = 0;
        for (auto* easy : handles) {
            configurePost(easy, url, formBody(sent++));
            curl_multi_add_handle(multi, easy);
        }
        // The posts in flight are sent minus finished, at most ten. Each finished handle takes the
        // next body until 1,000 are sent; then the last ones drain.
        while (finished < kBurst) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE || message->data.result != CURLE_OK)
                    std::abort();
                // The message is no longer valid once its handle is removed from the multi, so the
                // handle is read out first.
                CURL* easy = message->easy_handle;
                // A handle must leave the multi before it can be added again. This also leaves
                // every handle free for the next iteration.
                curl_multi_remove_handle(multi, easy);
                ++finished;
                if (sent < kBurst) {
                    configurePost(easy, url, formBody(sent++));
                    curl_multi_add_handle(multi, easy);
                }
            }
            // Waits for socket activity for at most 100 ms; after the last post there is nothing
            // left to wait for.
            if (finished < kBurst)
                curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
    }
    for (auto* easy : handles)
        curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_CurlMultiFormPosts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
