// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// A request of the remote view as a client may send it: parsed within the limits, its
// access decided, and its body read as a control command. Whatever the bytes, a request is
// never longer than the bytes, a command's text keeps its limit, and a body that parses
// once parses again to the same command.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "remote/http_request.h"
#include "remote/remote_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const HttpParseResult parsed = ParseHttpRequest(bytes);
  if (parsed.Outcome == HttpParseOutcome::Complete) {
    if (parsed.Consumed > size || parsed.Request.Body.size() > HttpLimits{}.MaxBodyBytes)
      std::abort();
    RemoteAccess access;
    access.Port = 8151;
    access.AllowControl = true;
    access.Token = "0123456789abcdef0123456789abcdef";
    (void)ReadRefusal(parsed.Request, access);
    const int refusal = ControlRefusal(parsed.Request, access);
    if (refusal == 0 && parsed.Request.Method != "POST") std::abort();
    (void)parsed.Request.QueryValue("from");
  }

  // The same bytes as a control body.
  std::string error;
  const auto command = ParseControlBody(bytes, error);
  if (command) {
    if (command->Text.size() > RemoteCommand::MaxTextBytes) std::abort();
    if (command->What != RemoteCommand::Kind::Mark && !command->Text.empty()) std::abort();
    std::string again;
    if (ParseControlBody(bytes, again) != command) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
