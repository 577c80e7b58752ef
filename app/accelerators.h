// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The accelerator table MAIN_ACCEL for the main window: a key without modifier sends its
// command while the main window has the keyboard focus. The window asks for each key
// press it receives itself, so that an open menu (whose mnemonics use the same letters)
// or a modal dialog keeps its keys. Besides the table, Ctrl+Z sends the undo of point
// corrections and E the event mark.

class QKeyEvent;

// The command of the key pressed, or 0 when the key is neither in the table nor E, or a
// modifier is held (Ctrl+Z alone excepted).
int AcceleratorCommand(const QKeyEvent& event);
