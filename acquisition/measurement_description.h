// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The description dialog's data: the ten header texts of the current method (date, time,
// name, operator and six lines), shown in fields 101 to 110 and written back on OK, each
// cut to the 63 characters its 64-byte text holds. Plain C++.

#include <array>
#include <string>

#include "records/method_record.h"
#include "resources/dialog_templates.h"

// Field DescriptionFirstId + i of "DESCRIPTION_0" holds header text i, as ANSI text.
inline constexpr int DescriptionFirstId = DescriptionDateId;
static_assert(DescriptionLine6Id - DescriptionFirstId + 1 == HeaderTextCount);
using DescriptionTexts = std::array<std::string, HeaderTextCount>;

DescriptionTexts ShowDescription(const MethodRecord& method);

// Writes the fields back into the ten header texts; the rest of the method is unchanged.
void ApplyDescription(const DescriptionTexts& texts, MethodRecord& method);
