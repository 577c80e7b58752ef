// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// A core source that uses another folder's dialog: the checker must name it.
#include <vector>
  #  include "files/ui/note_dialog.h"
