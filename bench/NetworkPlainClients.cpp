// bench_network_plain xhr|ws
//
// The plain clients that the network objects are measured against, on the
// loopback servers of duroz-loopback-serve: "xhr" makes 2,000 GETs of
// 1 KiB with a libcurl multi handle, 8 in flight; "ws" makes 10,000 echoes
// of 64-byte texts with a libwebsockets client, 64 in flight. Each prints
// one line "xhr plain REQUESTS SECONDS" or "ws plain ECHOES SECONDS".
#include <curl/curl.h>
#include <libwebsockets.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

size_t keepBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

int plainHttp(const std::string& base) {
    const int total = 2000;
    const int inFlight = 8;
    const std::string url = base + "/bytes/1024";
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    std::vector<std::string> bodies(inFlight);
    std::vector<CURL*> handles(inFlight);
    int started = 0;
    int finished = 0;
    auto start = [&](int slot) {
        CURL* easy = curl_easy_init();
        bodies[slot].clear();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keepBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bodies[slot]);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(static_cast<intptr_t>(slot)));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, 60L);
        curl_multi_add_handle(multi, easy);
        handles[slot] = easy;
        ++started;
    };
    const auto begin = Clock::now();
    for (int slot = 0; slot < inFlight; ++slot) {
        start(slot);
    }
    while (finished < total) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* easy = message->easy_handle;
            char* slotText = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &slotText);
            const int slot = static_cast<int>(reinterpret_cast<intptr_t>(slotText));
            if (message->data.result != CURLE_OK || bodies[slot].size() != 1024) {
                std::fprintf(stderr, "bench_network_plain: a request failed\n");
                return 1;
            }
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            ++finished;
            if (started < total) {
                start(slot);
            }
        }
        if (finished < total) {
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    std::printf("xhr plain %d %.4f\n", total, secondsSince(begin));
    curl_multi_cleanup(multi);
    return 0;
}

struct EchoRun {
    int total = 10000;
    int inFlight = 64;
    int sent = 0;
    int echoed = 0;
    bool done = false;
    bool failed = false;
    Clock::time_point begin;
};

int echoCallback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
    auto* run = static_cast<EchoRun*>(lws_context_user(lws_get_context(wsi)));
    switch (reason) {
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
        run->begin = Clock::now();
        lws_callback_on_writable(wsi);
        break;
    case LWS_CALLBACK_CLIENT_WRITEABLE:
        if (run->sent < run->total && run->sent - run->echoed < run->inFlight) {
            unsigned char buffer[LWS_PRE + 64];
            std::memset(buffer + LWS_PRE, 'e', 64);
            lws_write(wsi, buffer + LWS_PRE, 64, LWS_WRITE_TEXT);
            ++run->sent;
            if (run->sent - run->echoed < run->inFlight) {
                lws_callback_on_writable(wsi);
            }
        }
        break;
    case LWS_CALLBACK_CLIENT_RECEIVE:
        if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
            ++run->echoed;
            if (run->echoed == run->total) {
                run->done = true;
                return -1;
            }
            lws_callback_on_writable(wsi);
        }
        break;
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
    case LWS_CALLBACK_CLIENT_CLOSED:
        if (!run->done) {
            run->failed = true;
        }
        break;
    default:
        break;
    }
    return 0;
}

int plainWebSocket(const std::string& base) {
    EchoRun run;
    lws_set_log_level(LLL_ERR, nullptr);
    lws_protocols protocols[] = {{"bench-echo", echoCallback, 0, 4096, 0, nullptr, 0},
                                 {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof(info));
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = protocols;
    info.gid = -1;
    info.uid = -1;
    info.user = &run;
    lws_context* context = lws_create_context(&info);
    // base is "ws://127.0.0.1:PORT".
    const int port = std::atoi(base.c_str() + base.rfind(':') + 1);
    lws_client_connect_info connect;
    std::memset(&connect, 0, sizeof(connect));
    connect.context = context;
    connect.address = "127.0.0.1";
    connect.port = port;
    connect.path = "/echo";
    connect.host = "127.0.0.1";
    connect.origin = "127.0.0.1";
    connect.ietf_version_or_minus_one = -1;
    connect.local_protocol_name = "bench-echo";
    if (!lws_client_connect_via_info(&connect)) {
        return 1;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!run.done && !run.failed && Clock::now() < deadline) {
        lws_service(context, 0);
    }
    const double seconds = secondsSince(run.begin);
    lws_context_destroy(context);
    if (!run.done) {
        std::fprintf(stderr, "bench_network_plain: the echoes did not finish\n");
        return 1;
    }
    std::printf("ws plain %d %.4f\n", run.total, seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const char* http = std::getenv("DUROZ_HTTP_URL");
    const char* ws = std::getenv("DUROZ_WS_URL");
    if (mode == "xhr" && http) {
        return plainHttp(http);
    }
    if (mode == "ws" && ws) {
        return plainWebSocket(ws);
    }
    std::fprintf(stderr, "usage: bench_network_plain xhr|ws (under duroz-loopback-serve)\n");
    return 2;
}
