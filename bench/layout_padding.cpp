// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// An unrelated function linked in front of everything else of a benchmark, so that all the
// code after it lies further on in memory: the same program in another code layout.
extern "C" void KestromLayoutPadding() { asm volatile(".fill 48, 1, 0x90"); }
