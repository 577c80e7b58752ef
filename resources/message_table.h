// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The program's message table: the texts that ShowMessage(code) puts into a message box
// captioned "Kestrom", with the icon and buttons of each.

#include <array>

inline constexpr const char* MessageCaption = "Kestrom";

enum class MessageIcon { None, Information, Question, Exclamation, Stop };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

struct MessageResource {
  int Code;
  const char* Text;
  MessageIcon Icon;
  MessageButtons Buttons;
};

inline constexpr int MessageCount = 10;
extern const std::array<MessageResource, MessageCount> MessageTable;

// Named codes of the table.
inline constexpr int MsgSystemNotReady = 1;
inline constexpr int MsgModulesInUse = 2;
inline constexpr int MsgDataNotSaved = 3;
inline constexpr int MsgFullDisk = 4;
inline constexpr int MsgInvalidCapacitanceAxis = 5;
inline constexpr int MsgInvalidTimeAxis = 6;
inline constexpr int MsgInvalidDamping = 7;
inline constexpr int MsgInvalidPeriod = 8;
inline constexpr int MsgInvalidElectrodes = 9;
inline constexpr int MsgVesselCapacitanceError = 10;

// The entry of `code`, or nullptr for a code outside 1..10.
const MessageResource* FindMessage(int code);
