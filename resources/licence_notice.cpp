// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "resources/licence_notice.h"

std::string LicenceNotice() {
  return std::string(CopyrightLine) + "\n" + LicenceLine +
         "\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}
