// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "remote/remote_rules.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>
#include <QStringDecoder>
#include <cctype>

#include "remote/access_token.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// True for a Host naming this computer's loopback address at `port`.
bool IsLoopbackHost(std::string_view host, std::uint16_t port) {
  // The match is exact and includes the port: at port 8080 "LOCALHOST:8080" fits, but "localhost"
  // alone does not. A page whose own host name resolves to the loopback address still sends that
  // name as Host, and so fails.
  const std::string lower = Lower(host);
  const std::string suffix = ":" + std::to_string(port);
  for (const char* name : {"127.0.0.1", "localhost", "[::1]"}) {
    if (lower == name + suffix) return true;
  }
  return false;
}

// True when the request has no Origin (a script, not a browser) or the page's own.
bool OriginFitsOrAbsent(const HttpRequest& request) {
  const auto origin = request.Header("origin");
  if (!origin) return true;
  const auto host = request.Header("host");
  // Host carries the port just as Origin does, so a page served from another port of the same
  // computer differs. An Origin of "null" or one with https never fits.
  return host && Lower(*origin) == "http://" + Lower(*host);
}

}  // namespace

// The first source that is present decides: a wrong bearer token is returned as it is, and the
// later sources are not tried. Another scheme or a bearer without a token falls through. With no
// source the result is empty, which SameAccessToken refuses.
std::string RequestToken(const HttpRequest& request) {
  if (const auto authorization = request.Header("authorization")) {
    constexpr std::string_view Bearer = "bearer ";
    if (authorization->size() > Bearer.size() &&
        Lower(authorization->substr(0, Bearer.size())) == Bearer) {
      return std::string(authorization->substr(Bearer.size()));
    }
  }
  if (const auto header = request.Header("x-kestrom-token")) return std::string(*header);
  return request.QueryValue("token").value_or(std::string());
}

// Returns 0 when the request may read, else the HTTP status to answer with. The token is asked for
// only when other computers are allowed; otherwise the loopback Host takes its place.
int ReadRefusal(const HttpRequest& request, const RemoteAccess& access) {
  const auto host = request.Header("host");
  if (!host) return 403;
  if (!access.AllowOtherComputers && !IsLoopbackHost(*host, access.Port)) return 403;
  if (!OriginFitsOrAbsent(request)) return 403;
  if (access.AllowOtherComputers && !SameAccessToken(RequestToken(request), access.Token)) {
    return 401;
  }
  return 0;
}

// Stricter than ReadRefusal: the token is needed on the loopback address too, and a missing Origin
// is refused. The order of the tests fixes the status, so a GET without a valid token gets 401,
// not 405.
int ControlRefusal(const HttpRequest& request, const RemoteAccess& access) {
  if (!access.AllowControl) return 403;
  if (!SameAccessToken(RequestToken(request), access.Token)) return 401;
  const auto host = request.Header("host");
  if (!host || (!access.AllowOtherComputers && !IsLoopbackHost(*host, access.Port))) return 403;
  // A browser always sends the Origin of a POST; a script shows it as the page would.
  const auto origin = request.Header("origin");
  if (!origin || Lower(*origin) != "http://" + Lower(*host)) return 403;
  if (request.Method != "POST") return 405;
  const auto type = request.Header("content-type");
  if (!type) return 415;
  // Parameters are cut off, so "application/json; charset=utf-8" is accepted.
  const std::string media = Lower(type->substr(0, type->find(';')));
  // A blank type must be caught first: substr with npos as its start would throw
  // std::out_of_range.
  if (media.find_first_not_of(' ') == std::string::npos ||
      media.substr(media.find_first_not_of(' '), 16) != "application/json") {
    return 415;
  }
  return 0;
}

// error is set on each path that returns nullopt and left alone on success.
std::optional<RemoteCommand> ParseControlBody(std::string_view body, std::string& error) {
  const QByteArray bytes(body.data(), static_cast<qsizetype>(body.size()));
  // Qt's JSON reader replaces bad UTF-8; a body must be sound UTF-8 to begin with.
  QStringDecoder decoder(QStringDecoder::Utf8);
  // The text itself is not used; hasError reports on this decoding, so it has to run first.
  const QString decoded = decoder.decode(bytes);
  if (decoder.hasError()) {
    error = "the body is not UTF-8";
    return std::nullopt;
  }
  (void)decoded;
  QJsonParseError parse{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
  // Valid JSON of another shape, such as "[1]", is refused here too.
  if (parse.error != QJsonParseError::NoError || !document.isObject()) {
    error = "the body is not a JSON object";
    return std::nullopt;
  }
  const QJsonObject object = document.object();
  const QJsonValue command = object.value(QStringLiteral("command"));
  // A missing key gives an undefined value, which is not a string either, so one test covers both
  // cases.
  if (!command.isString()) {
    error = "\"command\" is missing or not a string";
    return std::nullopt;
  }
  RemoteCommand result;
  const QString name = command.toString();
  if (name == QLatin1String("mark")) {
    result.What = RemoteCommand::Kind::Mark;
  } else if (name == QLatin1String("pause")) {
    result.What = RemoteCommand::Kind::Pause;
  } else if (name == QLatin1String("continue")) {
    result.What = RemoteCommand::Kind::Continue;
  } else if (name == QLatin1String("stop")) {
    result.What = RemoteCommand::Kind::Stop;
  } else {
    error = "unknown command";
    return std::nullopt;
  }
  // Runs after the command is known, because the allowed keys depend on it: "text" is accepted
  // with "mark" but refused with "stop".
  for (auto it = object.begin(); it != object.end(); ++it) {
    const bool known =
        it.key() == QLatin1String("command") ||
        (result.What == RemoteCommand::Kind::Mark && it.key() == QLatin1String("text"));
    if (!known) {
      error = "unknown key in the body";
      return std::nullopt;
    }
  }
  if (result.What == RemoteCommand::Kind::Mark) {
    const QJsonValue text = object.value(QStringLiteral("text"));
    // A missing text is allowed and gives an empty one, while an explicit null is refused.
    if (!text.isUndefined() && !text.isString()) {
      error = "\"text\" is not a string";
      return std::nullopt;
    }
    result.Text = text.toString().toStdString();
    // The limit counts UTF-8 bytes, not characters: "é" takes two.
    if (result.Text.size() > RemoteCommand::MaxTextBytes) {
      error = "\"text\" is too long";
      return std::nullopt;
    }
  }
  return result;
}

// These names must stay the same as those ParseControlBody accepts.
std::string_view RemoteCommandName(RemoteCommand::Kind kind) {
  switch (kind) {
    case RemoteCommand::Kind::Mark:
      return "mark";
    case RemoteCommand::Kind::Pause:
      return "pause";
    case RemoteCommand::Kind::Continue:
      return "continue";
    case RemoteCommand::Kind::Stop:
      return "stop";
  }
  // Reached only for a value outside the enumerators.
  return "";
}
