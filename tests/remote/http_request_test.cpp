// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "remote/http_request.h"

#include <gtest/gtest.h>

// Content-Length is 4, so the body ends before "NEXT". Those four bytes belong to whatever follows
// on the connection and must not be counted as consumed. The query value is percent-decoded, and
// the header is found although its name is asked for in lower case.
TEST(HttpRequest, ReadsLineHeadersAndBody) {
  const std::string bytes =
      "POST /api/control?token=ab%20c&x=1 HTTP/1.1\r\nHost: 127.0.0.1:8151\r\n"
      "Content-Type: application/json\r\nContent-Length: 4\r\n\r\nbodyNEXT";
  const HttpParseResult r = ParseHttpRequest(bytes);
  ASSERT_EQ(r.Outcome, HttpParseOutcome::Complete);
  EXPECT_EQ(r.Consumed, bytes.size() - 4);
  EXPECT_EQ(r.Request.Method, "POST");
  EXPECT_EQ(r.Request.Path, "/api/control");
  EXPECT_EQ(r.Request.QueryValue("token"), "ab c");
  EXPECT_EQ(r.Request.QueryValue("x"), "1");
  EXPECT_FALSE(r.Request.QueryValue("y"));
  EXPECT_EQ(r.Request.Header("content-type"), "application/json");
  EXPECT_EQ(r.Request.Body, "body");
  EXPECT_FALSE(r.Request.WantsClose());
}

// Name becomes part of the test's name, so it must be unique and made of letters and digits only.
struct ParseCase {
  const char* Name;
  std::string Bytes;
  HttpParseOutcome Outcome;
};

class HttpParse : public testing::TestWithParam<ParseCase> {};

TEST_P(HttpParse, Outcome) {
  // Limits this small let short inputs cross them: 300 characters against 256 header bytes, five
  // headers against four, and a declared length of 17 against 16.
  HttpLimits limits;
  limits.MaxHeaderBytes = 256;
  limits.MaxHeaders = 4;
  limits.MaxBodyBytes = 16;
  EXPECT_EQ(ParseHttpRequest(GetParam().Bytes, limits).Outcome, GetParam().Outcome);
}

// Incomplete means that more bytes could still finish the request. Inputs already over a limit are
// refused at once instead: LongUnendedHeaders has no blank line yet, and LargeBody is judged by
// its declared length before any body byte has come. TwoLengths is bad even though both lengths
// agree.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpParse,
    testing::Values(
        ParseCase{"HeadersNotEnded", "GET / HTTP/1.1\r\nHost: a\r\n", HttpParseOutcome::Incomplete},
        ParseCase{"BodyNotAllThere", "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nab",
                  HttpParseOutcome::Incomplete},
        ParseCase{"Plain", "GET / HTTP/1.0\r\n\r\n", HttpParseOutcome::Complete},
        ParseCase{"LongHeaders", "GET / HTTP/1.1\r\nX: " + std::string(300, 'a') + "\r\n\r\n",
                  HttpParseOutcome::HeadersTooLarge},
        ParseCase{"LongUnendedHeaders", "GET / HTTP/1.1\r\nX: " + std::string(300, 'a'),
                  HttpParseOutcome::HeadersTooLarge},
        ParseCase{"ManyHeaders", "GET / HTTP/1.1\r\nA: 1\r\nB: 1\r\nC: 1\r\nD: 1\r\nE: 1\r\n\r\n",
                  HttpParseOutcome::HeadersTooLarge},
        ParseCase{"LargeBody", "POST / HTTP/1.1\r\nContent-Length: 17\r\n\r\n",
                  HttpParseOutcome::BodyTooLarge},
        ParseCase{"Chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
                  HttpParseOutcome::NotImplemented},
        ParseCase{"TwoLengths",
                  "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\na",
                  HttpParseOutcome::Bad},
        ParseCase{"SignedLength", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
                  HttpParseOutcome::Bad},
        ParseCase{"AbsoluteTarget", "GET http://x/ HTTP/1.1\r\n\r\n", HttpParseOutcome::Bad},
        ParseCase{"OtherVersion", "GET / HTTP/2.0\r\n\r\n", HttpParseOutcome::Bad},
        ParseCase{"BlankInTarget", "GET /a b HTTP/1.1\r\n\r\n", HttpParseOutcome::Bad},
        ParseCase{"HeaderWithoutColon", "GET / HTTP/1.1\r\nHost\r\n\r\n", HttpParseOutcome::Bad},
        ParseCase{"ControlInValue", "GET / HTTP/1.1\r\nX: a\x01\r\n\r\n", HttpParseOutcome::Bad},
        ParseCase{"NotHttp", "\x16\x03\x01\r\n\r\n", HttpParseOutcome::Bad}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.Name); });

TEST(HttpRequest, ConnectionAndUpgrade) {
  // Each head ends its last line itself, so the added line break forms the blank line that ends
  // the headers.
  const auto parse = [](const std::string& head) {
    return ParseHttpRequest(head + "\r\n").Request;
  };
  // Connection is read as a comma-separated list without regard to case. Without that header,
  // HTTP/1.0 closes after the answer and HTTP/1.1 stays open, as the first test shows; keep-alive
  // reverses the 1.0 default.
  EXPECT_TRUE(parse("GET / HTTP/1.1\r\nConnection: keep-alive, Close\r\n").WantsClose());
  EXPECT_TRUE(parse("GET / HTTP/1.0\r\n").WantsClose());
  EXPECT_FALSE(parse("GET / HTTP/1.0\r\nConnection: keep-alive\r\n").WantsClose());
  EXPECT_TRUE(parse("GET /api/live HTTP/1.1\r\nConnection: Upgrade\r\nUpgrade: WebSocket\r\n")
                  .WantsWebSocket());
  // An Upgrade header alone is not enough: it names another protocol here, and no Connection
  // header asks for the upgrade.
  EXPECT_FALSE(parse("GET / HTTP/1.1\r\nUpgrade: h2c\r\n").WantsWebSocket());
}
