// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// One HTTP/1.1 request read from the bytes a client sent, within fixed limits: the request
// line and headers at most MaxHeaderBytes, at most MaxHeaders header lines, a body only
// with a Content-Length of at most MaxBodyBytes (no chunked bodies). The remote view's
// server reads every request through this before it looks at it. Plain C++, no sockets.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HttpLimits {
  std::size_t MaxHeaderBytes = 8 * 1024;
  std::size_t MaxHeaders = 40;
  std::size_t MaxBodyBytes = 4 * 1024;
};

struct HttpRequest {
  std::string Method;   // as sent ("GET", "POST")
  std::string Path;     // the target before '?', percent escapes left as they are
  std::string Query;    // after '?', "" without one
  std::string Version;  // "HTTP/1.1" or "HTTP/1.0"
  // Names in lower case, values with the blanks around them taken off.
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;

  // The value of the first header `lowerName`, or nullopt.
  std::optional<std::string_view> Header(std::string_view lowerName) const;
  // The value of `name` in the query (application/x-www-form-urlencoded, unescaped), or
  // nullopt.
  std::optional<std::string> QueryValue(std::string_view name) const;
  // The client asks for a WebSocket ("Upgrade: websocket").
  bool WantsWebSocket() const;
  // The connection is to be closed after the response (asked, or HTTP/1.0).
  bool WantsClose() const;
};

enum class HttpParseOutcome {
  Incomplete,       // more bytes are needed
  Complete,         // Request holds a request of Consumed bytes
  Bad,              // not a request we read: 400
  HeadersTooLarge,  // 431
  BodyTooLarge,     // 413
  NotImplemented,   // a Transfer-Encoding: 501
};

struct HttpParseResult {
  HttpParseOutcome Outcome = HttpParseOutcome::Incomplete;
  HttpRequest Request;
  std::size_t Consumed = 0;
};

// Reads the first request of `bytes` (what the client has sent so far, from the start of a
// request).
HttpParseResult ParseHttpRequest(std::string_view bytes, const HttpLimits& limits = {});

// The status line's reason of `status` ("Not Found").
std::string_view HttpReason(int status);
