// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Who may read and who may control, decided from a request alone. Reading the data needs
// the access token when other computers may connect; on 127.0.0.1 alone it needs a Host of
// this computer (so that a web site renamed to 127.0.0.1 cannot read it through the
// user's browser). Every control request needs control to be allowed, the token, an Origin
// of the page itself (a page of another site cannot send one), a POST and a JSON body.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "remote/http_request.h"

struct RemoteAccess {
  std::uint16_t Port = 0;
  bool AllowOtherComputers = false;
  bool AllowControl = false;
  std::string Token;
};

// The token a request shows: "Authorization: Bearer <token>", "X-Kestrom-Token: <token>"
// or the query's token=<token>; "" without one.
std::string RequestToken(const HttpRequest& request);

// 0 when `request` may read (GET of the data and the live WebSocket), else the status of
// the refusal: 401 without the right token where one is needed, 403 for a Host or an
// Origin that is not this server's.
int ReadRefusal(const HttpRequest& request, const RemoteAccess& access);

// 0 when `request` may control the run, else its refusal: 403 while control is not allowed
// or for an Origin that is not the page's own, 401 without the right token, 405 for a
// method other than POST, 415 for a body that is not application/json.
int ControlRefusal(const HttpRequest& request, const RemoteAccess& access);

// A command of the page, as the window runs it.
struct RemoteCommand {
  enum class Kind { Mark, Pause, Continue, Stop };
  Kind What = Kind::Mark;
  std::string Text;  // Mark only: UTF-8, at most MaxTextBytes

  static constexpr std::size_t MaxTextBytes = 256;
  friend bool operator==(const RemoteCommand&, const RemoteCommand&) = default;
};

// The command of a control body: a JSON object {"command": "mark" | "pause" | "continue" |
// "stop"} with, for "mark" alone, a string "text". Anything else (other keys, other types,
// a text too long, bytes that are not JSON or UTF-8) is nullopt with `error` saying why.
std::optional<RemoteCommand> ParseControlBody(std::string_view body, std::string& error);

// The word of `kind` in a control body and in the marks the window writes ("pause").
std::string_view RemoteCommandName(RemoteCommand::Kind kind);
