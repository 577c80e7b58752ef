// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "journal/journal_writer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "journal/journal_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// Without an eventfd the writer looks for work this often.
constexpr int FallbackPollMs = 10;

// Rounds up, so that poll does not end just before the moment and send the loop round with nothing
// due: 0.4 ms left gives 1, not 0. The cap of an hour keeps the count within an int; waking early
// only costs one more turn of Run.
int MillisUntil(Clock::time_point when, Clock::time_point now) {
  if (when <= now) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
  return static_cast<int>(std::min<long long>(ms, 60 * 60 * 1000));
}

// A negative index becomes 0; a plain cast would turn -1 into 4294967295.
std::uint32_t Index(int index) { return static_cast<std::uint32_t>(std::max(index, 0)); }

}  // namespace

TJournalWriter::TJournalWriter(std::unique_ptr<TJournalSink> sink, std::vector<std::uint8_t> header,
                               JournalWriterOptions options)
    : Sink(std::move(sink)),
      Header(std::move(header)),
      Options(options),
      Handover(options.QueueBytes),
      WakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  // The header counts as handed over here because it never passes through HandBytes.
  Handed.store(Header.size(), std::memory_order_relaxed);
  Thread = std::thread([this] { Run(); });
}

TJournalWriter::~TJournalWriter() {
  Close();
  // Only after Close has joined the writer, which polls and reads this descriptor until it ends.
  if (WakeFd >= 0) close(WakeFd);
}

template <std::size_t N>
void TJournalWriter::Hand(JournalRecordType type, const std::array<std::uint8_t, N>& payload) {
  std::array<std::uint8_t, JournalFrameSize + N> record;
  FrameJournalRecord(type, payload, record.data());
  HandBytes(record);
}

void TJournalWriter::HandBytes(std::span<const std::uint8_t> record) {
  if (Done) return;
  Handover.Push(record);
  Handed.fetch_add(record.size(), std::memory_order_relaxed);
  // Sequentially consistent against the writer's "going to sleep, anything left?": one of
  // the two sees the other.
  if (Sleeping.load(std::memory_order_seq_cst)) Wake();
}

void TJournalWriter::Wake() {
  if (WakeFd < 0) return;
  const std::uint64_t one = 1;
  // Non-blocking; the counter cannot overflow in practice, and a failed wake-up only
  // delays the writer to its next timeout.
  const ssize_t n = write(WakeFd, &one, sizeof one);
  (void)n;
}

void TJournalWriter::Method(const MethodRecord& method) {
  Hand(JournalRecordType::Method, MethodPayload(method));
}

void TJournalWriter::Point(int index, const TDataPoint& point) {
  Hand(JournalRecordType::Point, PointPayload(Index(index), point));
}

void TJournalWriter::Correction(int index, const Real6& capacitance) {
  Hand(JournalRecordType::Correction, CorrectionPayload(Index(index), capacitance));
}

void TJournalWriter::Saved(const std::filesystem::path& file, int points) {
  std::vector<std::uint8_t> record;
  AppendJournalRecord(record, JournalRecordType::Saved, SavedPayload(file, Index(points)));
  HandBytes(record);
}

void TJournalWriter::EventMark(const Real6& time, int pointIndex, std::string_view text) {
  Hand(JournalRecordType::EventMark, EventMarkPayload(time, Index(pointIndex), text));
}

std::optional<JournalNotice> TJournalWriter::TakeNotice() {
  // The flag spares the usual call the mutex. It is changed only under NoticeMutex, here and in
  // Post, so a notice posted during a take is not hidden by the store below.
  if (!NoticeWaiting.load(std::memory_order_acquire)) return std::nullopt;
  std::lock_guard<std::mutex> lock(NoticeMutex);
  if (Notices.empty()) return std::nullopt;
  JournalNotice notice = std::move(Notices.front());
  Notices.pop_front();
  NoticeWaiting.store(!Notices.empty(), std::memory_order_release);
  return notice;
}

void TJournalWriter::Post(JournalNotice notice) {
  std::lock_guard<std::mutex> lock(NoticeMutex);
  Notices.push_back(std::move(notice));
  NoticeWaiting.store(true, std::memory_order_release);
}

JournalWriterStats TJournalWriter::Stats() const {
  JournalWriterStats s;
  s.HandedBytes = Handed.load(std::memory_order_relaxed);
  s.SpilledRecords = Handover.SpilledPieces();
  s.WrittenBytes = Written.load(std::memory_order_acquire);
  s.SyncedBytes = Synced.load(std::memory_order_acquire);
  s.Syncs = SyncCount.load(std::memory_order_acquire);
  s.Journalling = Healthy.load(std::memory_order_acquire);
  return s;
}

void TJournalWriter::Finish(Ending how) {
  if (Done) return;
  Done = true;
  // Comes after the last push of the producer; Run loads the request before it empties the queue,
  // so a writer that sees Closing also takes every record handed over before it.
  EndRequest.store(how, std::memory_order_seq_cst);
  Wake();
  // Without the wake-up the writer still finds the request within FallbackPollMs.
  if (Thread.joinable()) Thread.join();
}

void TJournalWriter::Close() { Finish(Closing); }

std::string TJournalWriter::Remove() {
  Finish(Removing);
  // Needs no lock: the writer set it before it ended, and the join in Finish makes it visible
  // here.
  return RemoveProblem;
}

// What the writer thread knows between its steps; only that thread touches it.
struct TJournalWriter::WriterState {
  std::vector<std::uint8_t> Pending;  // taken from the queue: written, or kept until it can be
  bool Opened = false;
  bool AppendFailing = false;
  bool SyncFailing = false;
  bool Dirty = false;  // appended since the last sync
  bool ReportedFailure = false;
  bool ReportedLowSpace = false;
  Clock::time_point LastAttempt;  // of opening or appending
  Clock::time_point LastSync;
  Clock::time_point LastSpaceCheck;
};

void TJournalWriter::Run() {
  WriterState s;
  // The header stands at the front of Pending until Open succeeds. A new journal that could not be
  // opened therefore has something pending, which keeps the retry timer in Sleep running even
  // before any record arrives.
  s.Pending = Header;
  s.LastSync = Clock::now() - Options.SyncInterval;  // the first sync at once
  s.LastSpaceCheck = s.LastSync;
  Open(s);
  for (;;) {
    // Read before taking the queue: everything handed over before the request is taken.
    const int ending = EndRequest.load(std::memory_order_seq_cst);
    Handover.TakeAll(s.Pending);
    if (ending == Removing) {
      RemoveProblem = Sink->Remove();
      return;
    }
    const bool closing = ending == Closing;
    // Closing counts as due, so the end gets one last attempt at once. Otherwise, with a
    // RetryInterval of 1000 ms and a failure at 0, a record arriving at 300 ms wakes the loop but
    // only joins Pending; Sleep then waits the remaining 700 ms.
    const bool retryDue = closing || Clock::now() - s.LastAttempt >= Options.RetryInterval;
    if (!s.Opened && !s.Pending.empty() && retryDue) Open(s);
    // While appends succeed there is no waiting for RetryInterval. After a late Open the records
    // kept so far are appended in the same turn.
    if (s.Opened && !s.Pending.empty() && (!s.AppendFailing || retryDue)) Append(s);
    const Clock::time_point now = Clock::now();
    SyncWhenDue(s, now, closing);
    CheckSpaceWhenDue(s, now);
    // The loop ends after this turn even if the append or sync failed, so Close does not wait for
    // a disk to come back.
    if (closing) {
      Sink->Close();
      return;
    }
    Sleep(s);
  }
}

void TJournalWriter::Open(WriterState& s) {
  s.LastAttempt = Clock::now();
  const std::string problem = Sink->Open(Header);
  if (!problem.empty()) return Fail(s, problem);
  s.Opened = true;
  // The sink has written the header itself, so it must leave Pending or it would be appended a
  // second time. With a 40-byte header and 100 bytes of records, 100 bytes stay for Append.
  s.Pending.erase(s.Pending.begin(),
                  s.Pending.begin() + static_cast<std::ptrdiff_t>(Header.size()));
  Written.fetch_add(Header.size(), std::memory_order_release);
  s.Dirty = !Header.empty();
  PublishHealth(s);
}

void TJournalWriter::Append(WriterState& s) {
  s.LastAttempt = Clock::now();
  const std::string problem = Sink->Append(s.Pending);
  s.AppendFailing = !problem.empty();
  // Pending stays whole: a failed Append counts none of its bytes as written, so the next attempt
  // sends all of them again, with newer records behind, without doubling any.
  if (s.AppendFailing) return Fail(s, problem);
  Written.fetch_add(s.Pending.size(), std::memory_order_release);
  s.Pending.clear();
  s.Dirty = true;
  PublishHealth(s);
}

void TJournalWriter::SyncWhenDue(WriterState& s, Clock::time_point now, bool closing) {
  if (!s.Opened || !s.Dirty || (!closing && now - s.LastSync < Options.SyncInterval)) return;
  const std::uint64_t written = Written.load(std::memory_order_relaxed);
  // Set before the outcome is known: a failed sync leaves Dirty true and is tried again one
  // SyncInterval later, not in a tight loop.
  s.LastSync = now;
  const std::string problem = Sink->Sync();
  s.SyncFailing = !problem.empty();
  if (s.SyncFailing) return Fail(s, problem);
  PublishHealth(s);
  s.Dirty = false;
  Synced.store(written, std::memory_order_release);
  SyncCount.fetch_add(1, std::memory_order_release);
}

void TJournalWriter::CheckSpaceWhenDue(WriterState& s, Clock::time_point now) {
  // One notice per journal, after which the space is not asked for again. Sleep sets no timeout
  // for this check; it runs when the loop turns for another reason.
  if (!s.Opened || Options.Space == nullptr || s.ReportedLowSpace ||
      now - s.LastSpaceCheck < Options.SyncInterval) {
    return;
  }
  s.LastSpaceCheck = now;
  const auto directory = Sink->Directory();
  if (!directory) return;
  const auto available = Options.Space->AvailableBytes(*directory);
  if (available && *available < Options.LowSpaceBytes) {
    s.ReportedLowSpace = true;
    Post({JournalNotice::Kind::LowSpace, {}, *available});
  }
}

// Until handed something, asked to end, or a sync or retry falls due.
void TJournalWriter::Sleep(const WriterState& s) {
  // -1 lets poll wait without limit, when nothing is unsynced or pending. Otherwise the nearer
  // deadline wins: a sync due in 400 ms and a retry in 700 ms give 400.
  int timeout = -1;
  if (s.Opened && s.Dirty) timeout = MillisUntil(s.LastSync + Options.SyncInterval, Clock::now());
  if (!s.Pending.empty()) {
    const int retry = MillisUntil(s.LastAttempt + Options.RetryInterval, Clock::now());
    timeout = timeout < 0 ? retry : std::min(timeout, retry);
  }
  if (WakeFd < 0) timeout = timeout < 0 ? FallbackPollMs : std::min(timeout, FallbackPollMs);
  // Must precede the look at the queue. The other way round, a record pushed between the two would
  // find Sleeping false, send no wake-up and could lie there for as long as the timeout lasts.
  Sleeping.store(true, std::memory_order_seq_cst);
  if (!Handover.HasWork() && EndRequest.load(std::memory_order_seq_cst) == Running &&
      timeout != 0) {
    pollfd wake{WakeFd, POLLIN, 0};
    // Without an eventfd, poll gets no descriptors and is a plain delay.
    poll(&wake, WakeFd >= 0 ? 1 : 0, timeout);
  }
  Sleeping.store(false, std::memory_order_relaxed);
  if (WakeFd >= 0) {
    std::uint64_t count;
    // Resets the counter to 0; left standing, it would end each later poll at once. Non-blocking,
    // so it also returns after a mere timeout. A wake-up swallowed here is not lost, as Run looks
    // at the request and the queue next.
    const ssize_t n = read(WakeFd, &count, sizeof count);
    (void)n;
  }
}

// A failed sink call: shown once per journal; the journal is not healthy until a call
// succeeds again.
void TJournalWriter::Fail(WriterState& s, const std::string& problem) {
  PublishHealth(s);
  // Opening, appending and syncing share this flag: after a failed open, a later failed sync
  // changes the health but posts nothing.
  if (s.ReportedFailure) return;
  s.ReportedFailure = true;
  Post({JournalNotice::Kind::NotJournalled, problem, 0});
}

void TJournalWriter::PublishHealth(const WriterState& s) {
  // A successful append alone does not restore health while the last sync has failed.
  Healthy.store(s.Opened && !s.AppendFailing && !s.SyncFailing, std::memory_order_release);
}

std::unique_ptr<TJournalWriter> StartJournal(const std::filesystem::path& directory,
                                             const MethodRecord& method, const DataCollection& data,
                                             JournalWriterOptions options) {
  JournalHeader header;
  header.Limit = data.Limit();
  header.Delta = data.Delta();
  header.CreatedUnixTime = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  header.ProgramVersion = JournalProgramVersion();
  const auto headerBytes = EncodeJournalHeader(header);
  auto writer = std::make_unique<TJournalWriter>(
      std::make_unique<TJournalFile>(directory),
      std::vector<std::uint8_t>(headerBytes.begin(), headerBytes.end()), options);
  // The method goes first, since a journal whose first record is not sound has nothing to recover.
  // The points follow in index order because the reader stops at one out of order.
  writer->Method(method);
  for (int i = 0; i < data.Count(); ++i) writer->Point(i, data.At(i));
  return writer;
}

std::unique_ptr<TJournalWriter> ResumeJournal(TJournalClaim&& claim,
                                              const JournalContents& contents,
                                              JournalWriterOptions options) {
  // No header, method or points are handed over again, as the journal already holds them. New
  // records must start at SoundBytes: the reader stops at the first unsound record and would never
  // reach anything behind a damaged tail.
  return std::make_unique<TJournalWriter>(
      std::make_unique<TJournalFile>(std::move(claim), contents.SoundBytes),
      std::vector<std::uint8_t>{}, options);
}
