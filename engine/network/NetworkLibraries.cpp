#include "engine/network/NetworkLibraries.h"

#include <dlfcn.h>

// The checking macros would stand for the very functions defined here.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <libwebsockets.h>

#include <cstdarg>

#include "engine/base/Log.h"

// curl declares its variadic entry points with an enum before the "...".
// Those enums are int-sized, so va_start over them is well defined in
// practice (curl itself does the same); clang warns regardless.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace duroz2d {
namespace network {

void* LazyLibrary::function(const char* name) {
    std::call_once(_once, [this] {
        _handle = dlopen(_soname, RTLD_NOW | RTLD_LOCAL);
        if (!_handle) {
            const char* why = dlerror();
            log("network: %s could not be opened: %s", _soname, why ? why : "unknown error");
        }
    });
    if (!_handle) {
        return nullptr;
    }
    void* found = dlsym(_handle, name);
    if (!found) {
        log("network: %s has no %s", _soname, name);
    }
    return found;
}

LazyLibrary& curlLibrary() {
    static LazyLibrary library("libcurl.so.4");
    return library;
}

LazyLibrary& webSocketLibrary() {
    static LazyLibrary library("libwebsockets.so.17");
    return library;
}

bool isLibraryLoaded(const char* soname) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle != nullptr;
}

namespace {

template <class Function>
Function resolve(LazyLibrary& library, const char* name) {
    return reinterpret_cast<Function>(library.function(name));
}

}  // namespace

}  // namespace network
}  // namespace duroz2d

using duroz2d::network::curlLibrary;
using duroz2d::network::resolve;
using duroz2d::network::webSocketLibrary;

// Each stand-in looks its function up once; without it, it answers as the
// library answers a call that could not be made.
#define REAL_CURL(name) static const auto real = resolve<decltype(&::name)>(curlLibrary(), #name)
#define REAL_LWS(name) static const auto real = resolve<decltype(&::name)>(webSocketLibrary(), #name)

extern "C" {

// ---- libcurl ----

CURLcode curl_global_init(long flags) {
    REAL_CURL(curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
    REAL_CURL(curl_easy_init);
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
    REAL_CURL(curl_easy_cleanup);
    if (real) {
        real(handle);
    }
}

// The one argument after the option is of the type the option's number
// range names.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    REAL_CURL(curl_easy_setopt);
    if (!real) {
        return CURLE_FAILED_INIT;
    }
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = real(handle, option, va_arg(args, long));
    } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
        result = real(handle, option, va_arg(args, curl_off_t));
    } else {
        result = real(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

// Every piece of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    REAL_CURL(curl_easy_getinfo);
    if (!real) {
        return CURLE_FAILED_INIT;
    }
    va_list args;
    va_start(args, info);
    const CURLcode result = real(handle, info, va_arg(args, void*));
    va_end(args);
    return result;
}

const char* curl_easy_strerror(CURLcode code) {
    REAL_CURL(curl_easy_strerror);
    return real ? real(code) : "libcurl is not available";
}

char* curl_easy_escape(CURL* handle, const char* text, int length) {
    REAL_CURL(curl_easy_escape);
    return real ? real(handle, text, length) : nullptr;
}

void curl_free(void* pointer) {
    REAL_CURL(curl_free);
    if (real) {
        real(pointer);
    }
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    REAL_CURL(curl_slist_append);
    return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    REAL_CURL(curl_slist_free_all);
    if (real) {
        real(list);
    }
}

curl_mime* curl_mime_init(CURL* handle) {
    REAL_CURL(curl_mime_init);
    return real ? real(handle) : nullptr;
}

void curl_mime_free(curl_mime* mime) {
    REAL_CURL(curl_mime_free);
    if (real) {
        real(mime);
    }
}

curl_mimepart* curl_mime_addpart(curl_mime* mime) {
    REAL_CURL(curl_mime_addpart);
    return real ? real(mime) : nullptr;
}

CURLcode curl_mime_name(curl_mimepart* part, const char* name) {
    REAL_CURL(curl_mime_name);
    return real ? real(part, name) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_type(curl_mimepart* part, const char* type) {
    REAL_CURL(curl_mime_type);
    return real ? real(part, type) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t size) {
    REAL_CURL(curl_mime_data);
    return real ? real(part, data, size) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_filedata(curl_mimepart* part, const char* path) {
    REAL_CURL(curl_mime_filedata);
    return real ? real(part, path) : CURLE_FAILED_INIT;
}

CURLSH* curl_share_init(void) {
    REAL_CURL(curl_share_init);
    return real ? real() : nullptr;
}

// CURLSHOPT_SHARE and CURLSHOPT_UNSHARE take a long, the others a pointer.
CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...) {
    REAL_CURL(curl_share_setopt);
    if (!real) {
        return CURLSHE_NOT_BUILT_IN;
    }
    va_list args;
    va_start(args, option);
    CURLSHcode result;
    if (option == CURLSHOPT_SHARE || option == CURLSHOPT_UNSHARE) {
        result = real(share, option, va_arg(args, long));
    } else {
        result = real(share, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

CURLSHcode curl_share_cleanup(CURLSH* share) {
    REAL_CURL(curl_share_cleanup);
    return real ? real(share) : CURLSHE_NOT_BUILT_IN;
}

CURLM* curl_multi_init(void) {
    REAL_CURL(curl_multi_init);
    return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    REAL_CURL(curl_multi_cleanup);
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    REAL_CURL(curl_multi_add_handle);
    return real ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    REAL_CURL(curl_multi_remove_handle);
    return real ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    REAL_CURL(curl_multi_perform);
    return real ? real(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int* ready) {
    REAL_CURL(curl_multi_poll);
    return real ? real(multi, extra, extraCount, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
    REAL_CURL(curl_multi_wakeup);
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
    REAL_CURL(curl_multi_info_read);
    if (!real) {
        *queued = 0;
        return nullptr;
    }
    return real(multi, queued);
}

// ---- libwebsockets ----

void lws_set_log_level(int level, void (*emit)(int level, const char* line)) {
    REAL_LWS(lws_set_log_level);
    if (real) {
        real(level, emit);
    }
}

lws_context* lws_create_context(const lws_context_creation_info* info) {
    REAL_LWS(lws_create_context);
    return real ? real(info) : nullptr;
}

void lws_context_destroy(lws_context* context) {
    REAL_LWS(lws_context_destroy);
    if (real) {
        real(context);
    }
}

void* lws_context_user(lws_context* context) {
    REAL_LWS(lws_context_user);
    return real ? real(context) : nullptr;
}

lws* lws_client_connect_via_info(const lws_client_connect_info* info) {
    REAL_LWS(lws_client_connect_via_info);
    return real ? real(info) : nullptr;
}

int lws_service(lws_context* context, int timeoutMs) {
    REAL_LWS(lws_service);
    return real ? real(context, timeoutMs) : -1;
}

void lws_cancel_service(lws_context* context) {
    REAL_LWS(lws_cancel_service);
    if (real) {
        real(context);
    }
}

lws_context* lws_get_context(const lws* wsi) {
    REAL_LWS(lws_get_context);
    return real ? real(wsi) : nullptr;
}

int lws_callback_on_writable(lws* wsi) {
    REAL_LWS(lws_callback_on_writable);
    return real ? real(wsi) : -1;
}

int lws_write(lws* wsi, unsigned char* buffer, size_t length, enum lws_write_protocol protocol) {
    REAL_LWS(lws_write);
    return real ? real(wsi, buffer, length, protocol) : -1;
}

void lws_set_timeout(lws* wsi, enum pending_timeout reason, int seconds) {
    REAL_LWS(lws_set_timeout);
    if (real) {
        real(wsi, reason, seconds);
    }
}

void lws_close_reason(lws* wsi, enum lws_close_status status, unsigned char* buffer, size_t length) {
    REAL_LWS(lws_close_reason);
    if (real) {
        real(wsi, status, buffer, length);
    }
}

int lws_is_final_fragment(lws* wsi) {
    REAL_LWS(lws_is_final_fragment);
    return real ? real(wsi) : 0;
}

int lws_is_first_fragment(lws* wsi) {
    REAL_LWS(lws_is_first_fragment);
    return real ? real(wsi) : 0;
}

int lws_frame_is_binary(lws* wsi) {
    REAL_LWS(lws_frame_is_binary);
    return real ? real(wsi) : 0;
}

size_t lws_remaining_packet_payload(lws* wsi) {
    REAL_LWS(lws_remaining_packet_payload);
    return real ? real(wsi) : 0;
}

int lws_parse_uri(char* uri, const char** protocol, const char** address, int* port, const char** path) {
    REAL_LWS(lws_parse_uri);
    return real ? real(uri, protocol, address, port, path) : -1;
}

void lws_sul_schedule(lws_context* context, int thread, lws_sorted_usec_list_t* sul, sul_cb_t callback,
                      lws_usec_t us) {
    REAL_LWS(lws_sul_schedule);
    if (real) {
        real(context, thread, sul, callback, us);
    }
}

}  // extern "C"
