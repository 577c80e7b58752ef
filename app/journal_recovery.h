#pragma once
// Recovery at start-up: the journals of recordings that were never saved nor discarded
// (the program crashed or was killed, the power went), which no running program holds,
// are offered one after the other, oldest first, before the window is shown:
//
//   "An unsaved recording was found: NAME, started DATE TIME, N points, last point at
//    TIME. Recover it?"   [Recover] [Keep for later] [Discard]
//
// Recover makes it the experiment in memory, unsaved and untitled, as a run leaves it
// after Stop, and it stays journalled until it is saved or discarded (a journal
// recovered before it goes back to its file, for a later start). Keep for later (also
// Escape) leaves the file. Discard deletes it after a second question. A journal whose end
// is damaged gives its sound part, and a message says how many records were dropped.
//
// UI thread; blocks while a question is open and while a journal is read.

class TFileCommands;
class TWindowJournal;
class TWindowPrompts;

// Offers the free journals of journal.Directory(); nothing when it has none.
void OfferLeftJournals(TWindowJournal& journal, TFileCommands& files, TWindowPrompts& prompts);
