// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// How large a control or a window must be to show its whole text at the font in use: what
// the template dialogs, the small dialogs, the message boxes and the main window's status
// row grow to. Every measure is in logical pixels, which the screen's scale factor does not
// change: only another font does. UI thread only.

#include <QString>

class QFontMetrics;
class QWidget;

// The text a control shows for `text` with mnemonics: "&&" as "&", every other "&" left out.
QString ShownText(const QString& text);

// The width `text` takes in `metrics`, overhangs of its first and last glyph included.
int TextWidth(const QFontMetrics& metrics, const QString& text);

// The width `control` needs to show its whole text in one line, the style's frame, margins
// and indicators included: a label's text, a push button's, radio button's or check box's
// caption, a group box's title, an edit's current text, a drop-down list's longest entry.
// 0 for a control that shows no text of its own.
int WholeTextWidth(const QWidget& control);

// The height `control` needs for one line of its text, as WholeTextWidth; 0 as there.
int WholeTextHeight(const QWidget& control);

// The width a top-level window needs to show its whole caption in the title bar: the
// caption in the bold title font of the toolkit, beside room for the frame's icon and its
// three buttons (eight lines' height in all). At most the width of the window's screen.
int CaptionWidth(const QWidget& window);

// Gives a window laid out by a layout (a small dialog, a message box) room for its whole
// caption: a row as wide as CaptionWidth at the end of its layout. The caption must be
// set; nothing happens to a window without a layout.
void KeepCaptionWhole(QWidget& window);
