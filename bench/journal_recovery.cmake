# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The start-up of the main window with hundreds of recordings left behind in its journal
# directory, asked through the real prompts on the offscreen platform and answered by
# Escape (keep them for later).
if(KESTROM_WITH_UI)
  kestrom_bench(journal_recovery_bench ${CMAKE_CURRENT_LIST_DIR}/journal_recovery_bench.cpp)
  target_link_libraries(journal_recovery_bench PRIVATE kestrom_ui kestrom_journal)
endif()
