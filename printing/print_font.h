// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The stored print font (a logical font whose height is in hundredths of an inch) and the
// Qt font of the font dialog, which works in points. Qt Gui only; needs a QGuiApplication.

#include <QFont>

#include "records/options_record.h"

// The font the font dialog opens on: the family the printout draws the face with (the face
// itself where it is installed, else the one that stands in for it), the weight, italic, underline
// and strike-out as stored, and the height as points: a negative (character) height h gives
// -h * 0.72 points; a positive (cell) height the point size whose cell is h hundredths of an
// inch high in that face; 0 the application font's size.
QFont DialogFontOf(const LogFontRecord& font);

// The chosen font written back: the character height -round(points / 0.72) (hundredths of an
// inch, never 0), width 0, the weight (Qt's scale is the stored one), italic, underline,
// strike-out and the family as the face name (Latin-1, at most 31 characters). The character
// set, precisions, quality, pitch, escapement and orientation keep their stored values.
void SetDialogFont(LogFontRecord& font, const QFont& chosen);
