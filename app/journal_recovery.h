// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Recovery at start-up: the journals of recordings that were never saved nor discarded
// (the program crashed or was killed, the power went), which no running program holds,
// are offered before the window is shown, all in one question: a list of them, the latest
// first, each with its name, start, number of points and the time of its last point, and
// the buttons [Recover] [Discard...] [Keep all for later].
//
// Recover (Return, or a double click) makes the selected one the experiment in memory,
// unsaved and untitled, as a run leaves it after Stop; it stays journalled until it is
// saved or discarded, and the others are kept for later. Keep all for later (Escape)
// leaves every file. Discard... deletes the selected ones after a second question, and the
// question comes back with the rest. A journal whose end is damaged gives its sound part,
// and a message says how many records were dropped; a damping or period out of range is
// replaced by its default, as Open does, and said.
//
// A journal that cannot be read (not a journal, its header or first record damaged, not
// readable) is set aside once: renamed in its folder with ".unreadable" appended
// (SetJournalAside), which no scan offers again; one message names them all and where
// they are. A journal folder refused for writing is not read either: a message says so
// when journals are waiting in it.
//
// UI thread; blocks while a question is open and while the journals are read.

class TFileCommands;
class TWindowJournal;
class TWindowPrompts;

// Offers the free journals of journal.Directory(); asks nothing when it has none.
void OfferLeftJournals(TWindowJournal& journal, TFileCommands& files, TWindowPrompts& prompts);
