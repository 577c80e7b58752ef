// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "remote/remote_rules.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules that let an HTTP request read data or send a command, and the parser that turns
// a control body into a command, by calling them directly. Request and Access build their
// arguments, and three parameterised suites feed tables of cases to ReadRefusal, ControlRefusal
// and ParseControlBody. A refusal is an HTTP status code, with 0 meaning that the request is let
// through. The expected codes depend on the headers in the tables agreeing with the token and port
// that Access sets.
constexpr const char* Token = "0123456789abcdef0123456789abcdef";

// The cases give header names in lower case, and the query without its question mark, as in
// "token=00".
HttpRequest Request(std::string method, std::vector<std::pair<std::string, std::string>> headers,
                    std::string query = "") {
  HttpRequest request;
  request.Method = std::move(method);
  request.Path = "/api/control";
  request.Version = "HTTP/1.1";
  request.Headers = std::move(headers);
  request.Query = std::move(query);
  return request;
}

// The token is set even when others is false, so LocalWithoutToken shows that a local read gets 0
// without sending it.
RemoteAccess Access(bool others, bool control) {
  RemoteAccess access;
  access.Port = 8151;
  access.AllowOtherComputers = others;
  access.AllowControl = control;
  access.Token = Token;
  return access;
}

}  // namespace

TEST(RemoteRules, TokenFromHeaderOrQuery) {
  EXPECT_EQ(RequestToken(Request("GET", {{"authorization", std::string("Bearer ") + Token}})),
            Token);
  EXPECT_EQ(RequestToken(Request("GET", {{"x-kestrom-token", Token}})), Token);
  EXPECT_EQ(RequestToken(Request("GET", {}, std::string("token=") + Token)), Token);
  // An authorization header of another scheme gives an empty string, not its remaining text.
  EXPECT_EQ(RequestToken(Request("GET", {{"authorization", "Basic abc"}})), "");
}

struct ReadCase {
  const char* Name;
  bool Others;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Query;
  int Refusal;
};

class RemoteRead : public testing::TestWithParam<ReadCase> {};

TEST_P(RemoteRead, Refusal) {
  const ReadCase& c = GetParam();
  // Control is off in these cases, so a 0 shows that reading does not depend on it.
  EXPECT_EQ(ReadRefusal(Request("GET", c.Headers, c.Query), Access(c.Others, false)), c.Refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteRead,
    testing::Values(
        ReadCase{"LocalWithoutToken", false, {{"host", "127.0.0.1:8151"}}, "", 0},
        ReadCase{"LocalhostName", false, {{"host", "LocalHost:8151"}}, "", 0},
        ReadCase{"LocalOtherName", false, {{"host", "evil.example:8151"}}, "", 403},
        ReadCase{"LocalOtherPort", false, {{"host", "127.0.0.1:80"}}, "", 403},
        ReadCase{"NoHost", false, {}, "", 403},
        ReadCase{"ForeignOrigin",
                 false,
                 {{"host", "127.0.0.1:8151"}, {"origin", "http://evil.example"}},
                 "",
                 403},
        ReadCase{"OwnOrigin",
                 false,
                 {{"host", "127.0.0.1:8151"}, {"origin", "http://127.0.0.1:8151"}},
                 "",
                 0},
        ReadCase{"OthersWithoutToken", true, {{"host", "labpc:8151"}}, "", 401},
        ReadCase{"OthersWrongToken", true, {{"host", "labpc:8151"}}, "token=00", 401},
        ReadCase{
            "OthersWithToken", true, {{"host", "labpc:8151"}}, std::string("token=") + Token, 0}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Name); });

struct ControlCase {
  const char* Name;
  bool Control;
  std::string Method;
  std::vector<std::pair<std::string, std::string>> Headers;
  int Refusal;
};

class RemoteControl : public testing::TestWithParam<ControlCase> {};

TEST_P(RemoteControl, Refusal) {
  const ControlCase& c = GetParam();
  // Other computers are shut out here, yet NoToken expects 401: control asks for the token even
  // where a local read does not.
  EXPECT_EQ(ControlRefusal(Request(c.Method, c.Headers), Access(false, c.Control)), c.Refusal);
}

// Passes the control check when control is on and the method is POST. The refused cases change one
// thing from it, so the code they expect belongs to that change.
const std::vector<std::pair<std::string, std::string>> Good = {
    {"host", "127.0.0.1:8151"},
    {"origin", "http://127.0.0.1:8151"},
    {"x-kestrom-token", Token},
    {"content-type", "application/json; charset=utf-8"}};

// Works on a copy, so Good stays whole for the next case.
std::vector<std::pair<std::string, std::string>> Without(const std::string& name) {
  auto headers = Good;
  std::erase_if(headers, [&](const auto& h) { return h.first == name; });
  return headers;
}

// Removes the old entry first, so that the name appears once. Appending alone would leave two
// values, and the outcome would hang on which of them the lookup takes.
std::vector<std::pair<std::string, std::string>> With(const std::string& name,
                                                      const std::string& value) {
  auto headers = Without(name);
  headers.emplace_back(name, value);
  return headers;
}

// The codes tell the reasons apart: 403 for control switched off or an origin that is missing or
// foreign, 401 for the token, 405 for the method, 415 for the body type. The port is part of the
// origin, so the same address with port 1 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteControl,
    testing::Values(
        ControlCase{"Allowed", true, "POST", Good, 0},
        ControlCase{"ControlOff", false, "POST", Good, 403},
        ControlCase{"NoToken", true, "POST", Without("x-kestrom-token"), 401},
        ControlCase{"WrongToken", true, "POST", With("x-kestrom-token", "ffff"), 401},
        ControlCase{"NoOrigin", true, "POST", Without("origin"), 403},
        ControlCase{"ForeignOrigin", true, "POST", With("origin", "http://evil.example"), 403},
        ControlCase{"OriginOfOtherPort", true, "POST", With("origin", "http://127.0.0.1:1"), 403},
        ControlCase{"Get", true, "GET", Good, 405},
        ControlCase{"FormBody", true, "POST", With("content-type", "text/plain"), 415},
        ControlCase{"NoType", true, "POST", Without("content-type"), 415}),
    [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.Name); });

struct BodyCase {
  const char* Name;
  std::string Body;
  // Empty when the body has to be refused.
  std::optional<RemoteCommand> Command;
};

class ControlBody : public testing::TestWithParam<BodyCase> {};

TEST_P(ControlBody, Parses) {
  std::string error;
  const auto command = ParseControlBody(GetParam().Body, error);
  EXPECT_EQ(command, GetParam().Command) << error;
  if (!command) {
    EXPECT_FALSE(error.empty());
  }
}

// Text may be left out of a mark but may not accompany stop, and a key other than these two
// refuses the body. Values are not converted, so the numbers 5 and 1 are refused where a string
// belongs. The escape for the micro sign must come out as its two UTF-8 bytes, c2 b5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlBody,
    testing::Values(
        BodyCase{"Mark", R"({"command":"mark","text":"protein added"})",
                 RemoteCommand{RemoteCommand::Kind::Mark, "protein added"}},
        BodyCase{"MarkUnicode", "{\"command\":\"mark\",\"text\":\"\\u00b5M KCl\"}",
                 RemoteCommand{RemoteCommand::Kind::Mark, "\xc2\xb5M KCl"}},
        BodyCase{"MarkWithoutText", R"({"command":"mark"})",
                 RemoteCommand{RemoteCommand::Kind::Mark, ""}},
        BodyCase{"Pause", R"({"command":"pause"})", RemoteCommand{RemoteCommand::Kind::Pause, ""}},
        BodyCase{"Continue", R"({"command":"continue"})",
                 RemoteCommand{RemoteCommand::Kind::Continue, ""}},
        BodyCase{"Stop", R"( {"command":"stop"} )", RemoteCommand{RemoteCommand::Kind::Stop, ""}},
        BodyCase{"Unknown", R"({"command":"run"})", std::nullopt},
        BodyCase{"TextOnStop", R"({"command":"stop","text":"x"})", std::nullopt},
        BodyCase{"OtherKey", R"({"command":"pause","answer":"yes"})", std::nullopt},
        BodyCase{"TextNotString", R"({"command":"mark","text":5})", std::nullopt},
        BodyCase{"CommandNotString", R"({"command":1})", std::nullopt},
        BodyCase{"TextTooLong", R"({"command":"mark","text":")" + std::string(257, 'a') + "\"}",
                 std::nullopt},
        BodyCase{"Array", R"(["stop"])", std::nullopt}, BodyCase{"Empty", "", std::nullopt},
        BodyCase{"BadUtf8", "{\"command\":\"mark\",\"text\":\"\xff\"}", std::nullopt},
        BodyCase{"Truncated", R"({"command":"st)", std::nullopt}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.Name); });
