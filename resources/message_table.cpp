// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "resources/message_table.h"

// Stores the text, icon and buttons of each message box and finds an entry by its message code.
// FindMessage compares the Code field and ignores the position, so rows may be reordered freely.
// MessageCount has to follow the number of rows, because a missing row would leave a zeroed entry
// with code 0 and a null text.
const std::array<MessageResource, MessageCount> MessageTable = {{
    {MsgSystemNotReady, "System not ready", MessageIcon::Exclamation, MessageButtons::Ok},
    {MsgModulesInUse, "Modules are used by other program", MessageIcon::Stop, MessageButtons::Ok},
    {MsgDataNotSaved, "Data not saved. Save the file?", MessageIcon::Exclamation,
     MessageButtons::YesNoCancel},
    {MsgFullDisk, "Cannot write. Full disk.", MessageIcon::Exclamation, MessageButtons::Ok},
    {MsgInvalidCapacitanceAxis, "Invalid value of capacitance axis", MessageIcon::Exclamation,
     MessageButtons::Ok},
    {MsgInvalidTimeAxis, "Invalid value of time axis", MessageIcon::Exclamation,
     MessageButtons::Ok},
    {MsgInvalidDamping, "Invalid value of damping", MessageIcon::Exclamation, MessageButtons::Ok},
    {MsgInvalidPeriod, "Invalid value of period", MessageIcon::Exclamation, MessageButtons::Ok},
    {MsgInvalidElectrodes, "Invalid electrode number", MessageIcon::Exclamation,
     MessageButtons::Ok},
    {MsgVesselCapacitanceError, "Vessel capacitance error", MessageIcon::Exclamation,
     MessageButtons::Ok},
}};

// The pointer leads into the constant table, so the caller must not free it. Code 3, for example,
// is found at index 2.
const MessageResource* FindMessage(int code) {
  for (const MessageResource& entry : MessageTable) {
    if (entry.Code == code) return &entry;
  }
  return nullptr;
}
