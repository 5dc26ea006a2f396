#include <gtest/gtest.h>

#include <libwebsockets.h>

#include "engine/network/CurlTransfer.h"
#include "engine/network/NetworkLibraries.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace network {
namespace {

// Each test runs in a process of its own: what one loads, the next does not
// see. (The tests' own TLS peers link OpenSSL, which the libraries pull in.)
const char* const kStack[] = {"libcurl.so.4", "libwebsockets.so.17"};

TEST(NetworkLibraries, AreNotInTheProcessUntilTheFirstCall) {
    for (const char* soname : kStack) {
        EXPECT_FALSE(isLibraryLoaded(soname)) << soname;
    }
    char errors[CURL_ERROR_SIZE] = {};
    CurlEasyPtr easy = makeEasyHandle(5, errors);
    ASSERT_NE(easy, nullptr);
    EXPECT_TRUE(isLibraryLoaded("libcurl.so.4"));
    EXPECT_FALSE(isLibraryLoaded("libwebsockets.so.17"));
    // A call through the stand-ins reaches the library with its argument.
    EXPECT_EQ(curl_easy_setopt(easy.get(), CURLOPT_URL, "http://127.0.0.1:9/"), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(1) << 40), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy.get(), static_cast<CURLoption>(CURLOPTTYPE_LONG + 9999), 1L),
              CURLE_UNKNOWN_OPTION);
    lws_set_log_level(0, nullptr);
    EXPECT_TRUE(isLibraryLoaded("libwebsockets.so.17"));
}

TEST(NetworkLibraries, AMissingLibraryIsLoggedOnceAndGivesNothing) {
    test::LogCapture logs;
    LazyLibrary missing("libduroz-no-such-library.so.0");
    EXPECT_EQ(missing.function("anything"), nullptr);
    EXPECT_EQ(missing.function("anything"), nullptr);
    EXPECT_EQ(logs.count("libduroz-no-such-library.so.0 could not be opened"), 1u);
    LazyLibrary curl("libcurl.so.4");
    EXPECT_EQ(curl.function("curl_no_such_function"), nullptr);
    EXPECT_TRUE(logs.contains("libcurl.so.4 has no curl_no_such_function"));
    EXPECT_NE(curl.function("curl_easy_init"), nullptr);
}

}  // namespace
}  // namespace network
}  // namespace duroz2d
