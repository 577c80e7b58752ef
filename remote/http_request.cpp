// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "remote/http_request.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Only space and tab are stripped, the blanks HTTP allows around a field value. The result is a
// view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Decides for methods and header names alike. A blank is not in the set, so a header written "Host
// : x" is refused.
bool IsTokenChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isalnum(u)) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Bytes from 0x80 up pass, while NUL, DEL and a lone CR or LF inside a value do not.
bool IsFieldValueChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u == '\t' || (u >= 0x20 && u != 0x7F);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in one pass, so "%2541" gives "%41" and is not decoded again. An escape that is cut
// short or not hex stays as it was sent: "a+b%20c%4" gives "a b c%4".
std::string FormDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Only the value is lowered, so lowerToken must already be lower case. Whole list items are
// compared: "keep-alive, Upgrade" holds "upgrade" but not "keep".
bool HasListToken(std::string_view value, std::string_view lowerToken) {
  const std::string lower = Lower(value);
  std::string_view rest = lower;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    if (Trim(rest.substr(0, comma)) == lowerToken) return true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

// Names are stored in lower case by ParseHttpRequest, so a lowerName with a capital finds nothing.
// The view points into Headers and is valid only while the request lives and its headers stay
// unchanged.
std::optional<std::string_view> HttpRequest::Header(std::string_view lowerName) const {
  for (const auto& [name, value] : Headers) {
    if (name == lowerName) return std::string_view(value);
  }
  return std::nullopt;
}

std::optional<std::string> HttpRequest::QueryValue(std::string_view name) const {
  std::string_view rest = Query;
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const std::size_t equals = pair.find('=');
    // The pair is split before it is decoded, so an escaped "&" or "=" stays part of the value: in
    // "a=1&b=x%26y", b is "x&y". The first match wins, and a name without "=" gives an empty
    // string, not nullopt.
    if (FormDecode(pair.substr(0, equals)) == name) {
      return equals == std::string_view::npos ? std::string() : FormDecode(pair.substr(equals + 1));
    }
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

bool HttpRequest::WantsWebSocket() const {
  const auto upgrade = Header("upgrade");
  return upgrade && HasListToken(*upgrade, "websocket");
}

bool HttpRequest::WantsClose() const {
  const auto connection = Header("connection");
  // The default depends on the version: HTTP/1.0 closes unless keep-alive is asked for, HTTP/1.1
  // stays open unless close is.
  if (Version == "HTTP/1.0") return !connection || !HasListToken(*connection, "keep-alive");
  return connection && HasListToken(*connection, "close");
}

namespace {

// The request line "METHOD SP target SP HTTP/1.x" into `request`; false when it is not one.
// Only origin-form targets: a path from the root, printable, no blanks.
bool ReadRequestLine(std::string_view line, HttpRequest& request) {
  const std::size_t sp1 = line.find(' ');
  const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  // Exactly two blanks may occur. A missing first blank makes sp2 npos as well, so this one test
  // covers both.
  if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) {
    return false;
  }
  const std::string_view method = line.substr(0, sp1);
  const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if (method.empty() || !std::all_of(method.begin(), method.end(), IsTokenChar)) return false;
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
  if (target.empty() || target.front() != '/') return false;
  for (char c : target) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '#') return false;
  }
  // The request is written only after every check has passed, so a refused line leaves it
  // untouched.
  request.Method = std::string(method);
  request.Version = std::string(version);
  // Only the first "?" splits: "/a?b?c" gives the path "/a" and the query "b?c".
  const std::size_t question = target.find('?');
  request.Path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request.Query = std::string(target.substr(question + 1));
  return true;
}

}  // namespace

// Keeps no state between calls: while the outcome is Incomplete, the caller passes the whole
// buffer again with the new bytes appended. Bytes after Consumed belong to the next request.
HttpParseResult ParseHttpRequest(std::string_view bytes, const HttpLimits& limits) {
  HttpParseResult result;
  const std::size_t end = bytes.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // Without this test a client that never sends the blank line could make the caller wait and
    // buffer without end.
    if (bytes.size() > limits.MaxHeaderBytes) result.Outcome = HttpParseOutcome::HeadersTooLarge;
    return result;
  }
  if (end + 4 > limits.MaxHeaderBytes) {
    result.Outcome = HttpParseOutcome::HeadersTooLarge;
    return result;
  }
  const auto bad = [&result] {
    result.Outcome = HttpParseOutcome::Bad;
    return result;
  };
  // Keeping the last line's CRLF means each find below succeeds, and head is empty exactly when
  // the last header has been read.
  std::string_view head = bytes.substr(0, end + 2);  // every line ends with CRLF
  HttpRequest& request = result.Request;

  // The request line: METHOD SP target SP HTTP/1.x
  std::size_t eol = head.find("\r\n");
  if (!ReadRequestLine(head.substr(0, eol), request)) return bad();
  head.remove_prefix(eol + 2);

  while (!head.empty()) {
    eol = head.find("\r\n");
    const std::string_view field = head.substr(0, eol);
    head.remove_prefix(eol + 2);
    if (request.Headers.size() >= limits.MaxHeaders) {
      result.Outcome = HttpParseOutcome::HeadersTooLarge;
      return result;
    }
    const std::size_t colon = field.find(':');
    // Folded continuation lines end here or at the name check, because they begin with a blank.
    if (colon == std::string_view::npos || colon == 0) return bad();
    const std::string_view name = field.substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), IsTokenChar)) return bad();
    const std::string_view value = Trim(field.substr(colon + 1));
    if (!std::all_of(value.begin(), value.end(), IsFieldValueChar)) return bad();
    request.Headers.emplace_back(Lower(name), std::string(value));
  }

  // Comes before Content-Length is read, since a length does not tell where a chunked body ends.
  // The header's presence is enough, whatever its value.
  if (request.Header("transfer-encoding")) {
    result.Outcome = HttpParseOutcome::NotImplemented;
    return result;
  }
  std::size_t length = 0;
  int lengths = 0;
  for (const auto& [name, value] : request.Headers) {
    if (name != "content-length") continue;
    // A second Content-Length is refused even when it repeats the first. Nine digits at most keep
    // the number below 10^9, so it cannot overflow a 32-bit size_t.
    if (++lengths > 1 || value.empty() || value.size() > 9) return bad();
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    // The ptr test refuses trailing text, such as "12a" or "5, 5".
    if (ec != std::errc() || ptr != value.data() + value.size()) return bad();
  }
  // Judged from the announced length, so an oversized body is refused before it arrives.
  if (length > limits.MaxBodyBytes) {
    result.Outcome = HttpParseOutcome::BodyTooLarge;
    return result;
  }
  const std::size_t bodyStart = end + 4;
  // The subtraction cannot wrap, because the blank line was found inside bytes. Request already
  // holds the headers here, but only Complete makes it valid to use.
  if (bytes.size() - bodyStart < length) return result;  // Incomplete
  request.Body = std::string(bytes.substr(bodyStart, length));
  // For "POST / HTTP/1.1", "Content-Length: 2" and the body "hi", end is 34, bodyStart 38 and
  // Consumed 40. Without a Content-Length the body is empty and Consumed stops after the blank
  // line.
  result.Consumed = bodyStart + length;
  result.Outcome = HttpParseOutcome::Complete;
  return result;
}

std::string_view HttpReason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 202:
      return "Accepted";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Content Too Large";
    case 415:
      return "Unsupported Media Type";
    case 426:
      return "Upgrade Required";
    case 431:
      return "Request Header Fields Too Large";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    default:
      // A status missing from the table still gets a non-empty reason.
      return "Error";
  }
}
