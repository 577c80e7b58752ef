// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The recording journal's writer: the UI thread hands records over and goes on at once; one
// writer thread appends them to the journal (write(2) right away, so a crash of the process
// loses nothing that was handed over) and makes them durable with fdatasync at most once a
// SyncInterval (so a power cut loses at most about that much of the recording).
//
// Threading: every public call is made from one thread, the UI thread (the "producer"). The
// record calls never wait for the disk: they frame the record and copy it into the hand-over
// queue (journal_queue.h; a full ring spills into memory, nothing is dropped) and, when the
// writer sleeps, wake it through an eventfd (one non-blocking system call). Their cost is a
// fraction of a microsecond, plus what the kernel charges for waking a sleeping thread when
// the writer was idle (bench/journal_bench.cpp measures both); at worst they wait for the
// writer to swap two vectors. TakeNotice and Stats never wait for the disk.
// Only Close and Remove wait for the writer thread (see there).
//
// Failures (the journal cannot be created or written, its file system is nearly full) never
// stop the recording: they come out once each through TakeNotice, and the writer keeps every
// record it could not write and tries again every RetryInterval, so that a disk that comes
// back (space freed) still receives the whole recording.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/free_space.h"
#include "journal/journal_claim.h"
#include "journal/journal_format.h"
#include "journal/journal_queue.h"
#include "journal/journal_reader.h"
#include "journal/journal_sink.h"
#include "records/data_collection.h"
#include "records/method_record.h"
#include "records/real6.h"

// Something the window shows once.
struct JournalNotice {
  enum class Kind {
    NotJournalled,  // "The recording is not being journalled: " + Reason
    LowSpace,       // the journal's file system has less than LowSpaceBytes left
  };
  Kind What = Kind::NotJournalled;
  std::string Reason;
  std::uint64_t AvailableBytes = 0;  // LowSpace: what is left
};

struct JournalWriterOptions {
  std::size_t QueueBytes = 64 * 1024;  // the ring of the hand-over queue (~2500 points)
  std::chrono::milliseconds SyncInterval{1000};
  std::chrono::milliseconds RetryInterval{1000};  // after a failure
  std::uint64_t LowSpaceBytes = std::uint64_t{50} * 1024 * 1024;
  // Asked on the writer thread, at most once a SyncInterval; nullptr: never.
  TFreeSpace* Space = &SystemFreeSpace();
};

// Counters, for tests and measurements. Bytes include the header.
struct JournalWriterStats {
  std::uint64_t HandedBytes = 0;  // handed over by the producer
  std::uint64_t SpilledRecords = 0;
  std::uint64_t WrittenBytes = 0;  // appended to the sink
  std::uint64_t SyncedBytes = 0;   // of those, made durable
  std::uint64_t Syncs = 0;
  bool Journalling = false;  // the journal is open and its latest write succeeded
};

class TJournalWriter {
 public:
  // Starts the writer thread, which opens `sink` with `header` (EncodeJournalHeader; empty
  // for a journal taken over) and then appends whatever is handed over.
  TJournalWriter(std::unique_ptr<TJournalSink> sink, std::vector<std::uint8_t> header,
                 JournalWriterOptions options = {});
  ~TJournalWriter();  // Close() unless ended
  TJournalWriter(const TJournalWriter&) = delete;
  TJournalWriter& operator=(const TJournalWriter&) = delete;

  // The records. index is the point's index in the experiment's collection. Calls after
  // Close or Remove are ignored.
  void Method(const MethodRecord& method);
  void Point(int index, const TDataPoint& point);
  void Correction(int index, const Real6& capacitance);
  void Saved(const std::filesystem::path& file, int points);
  void EventMark(const Real6& time, int pointIndex, std::string_view text);

  // The next notice not yet taken, each failure kind at most once per journal. Cheap when
  // there is none (one atomic load): poll it on every tick.
  std::optional<JournalNotice> TakeNotice();
  JournalWriterStats Stats() const;

  // Ends the journal and leaves it behind: writes everything handed over, syncs it and
  // closes (unlocks) the file. Blocks until the writer has done so: as long as that write and
  // fdatasync take (milliseconds on a healthy disk, longer on a stalled one).
  void Close();
  // Ends the journal and deletes it (a save while stopped; the user discarded the data).
  // What was not written yet is dropped. Blocks until the writer thread has ended: for the
  // disk call it may be in, plus the deletion and a flush of the directory. Returns "" or the
  // reason the journal could not be deleted.
  std::string Remove();
  bool Ended() const { return Done; }

 private:
  enum Ending : int { Running = 0, Closing = 1, Removing = 2 };

  template <std::size_t N>
  void Hand(JournalRecordType type, const std::array<std::uint8_t, N>& payload);
  void HandBytes(std::span<const std::uint8_t> record);
  void Wake();

  // The writer thread: open the journal, then in turn take what was handed over, append
  // it, sync when due, check the free space when due and sleep, until asked to end.
  using Clock = std::chrono::steady_clock;
  struct WriterState;
  void Run();
  void Open(WriterState& s);
  void Append(WriterState& s);
  void SyncWhenDue(WriterState& s, Clock::time_point now, bool closing);
  void CheckSpaceWhenDue(WriterState& s, Clock::time_point now);
  void Sleep(const WriterState& s);
  void Fail(WriterState& s, const std::string& problem);
  void PublishHealth(const WriterState& s);
  void Finish(Ending how);
  void Post(JournalNotice notice);

  std::unique_ptr<TJournalSink> Sink;
  std::vector<std::uint8_t> Header;
  JournalWriterOptions Options;
  TJournalQueue Handover;
  int WakeFd = -1;
  std::atomic<bool> Sleeping{false};
  std::atomic<int> EndRequest{Running};
  bool Done = false;  // producer only
  std::string RemoveProblem;

  std::atomic<std::uint64_t> Handed{0};
  std::atomic<std::uint64_t> Written{0};
  std::atomic<std::uint64_t> Synced{0};
  std::atomic<std::uint64_t> SyncCount{0};
  std::atomic<bool> Healthy{false};

  std::atomic<bool> NoticeWaiting{false};
  std::mutex NoticeMutex;
  std::deque<JournalNotice> Notices;  // guarded by NoticeMutex

  std::thread Thread;  // last: started when everything above is ready
};

// A new journal in `directory` for the experiment in memory: its header, the method and
// every point `data` already holds (none at Run; all of them at a Continue of an experiment
// that was loaded or recovered). The producer calls of this take well under a millisecond
// even for 16000 points.
std::unique_ptr<TJournalWriter> StartJournal(const std::filesystem::path& directory,
                                             const MethodRecord& method, const DataCollection& data,
                                             JournalWriterOptions options = {});

// Goes on with a recovered journal: later records are appended after its sound part (its
// damaged tail is cut off), so the journal keeps the whole experiment.
std::unique_ptr<TJournalWriter> ResumeJournal(TJournalClaim&& claim,
                                              const JournalContents& contents,
                                              JournalWriterOptions options = {});
