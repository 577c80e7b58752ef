// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/experiment_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "files/safe_file.h"
#include "records/record_bytes.h"

namespace {

// Writes a 16-bit little-endian value at p and returns the position after it.
std::uint8_t* PutInt16(std::uint8_t* p, int value) {
  const auto v = static_cast<std::uint16_t>(value);
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  return p + 2;
}

int GetInt16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

unsigned GetUInt16(const std::uint8_t* p) { return static_cast<unsigned>(p[0] | (p[1] << 8)); }

// Where item `item` of `count` stands, as the user knows the file: the points, then the
// method (the header texts and parameters) last.
std::string PlaceOf(int item, int count) {
  if (item == count) return "its method";
  return "point " + std::to_string(item) + " of " + std::to_string(count - 1);
}

// "1 point", "2 points".
std::string Counted(std::size_t n, const char* singular, const char* plural) {
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

ExperimentLoadResult Refuse(const std::filesystem::path& file, std::string reason) {
  ExperimentLoadResult r;
  r.Result = FileResult::Failure(FileResult::Code::Damaged, file, std::move(reason));
  return r;
}

std::string Damaged(const std::string& what) { return "the file is damaged: " + what; }

std::string CutShort(const std::string& where) { return "the file is cut short, in " + where; }

std::string CountMismatch(int count, std::size_t size) {
  return Damaged("its size of " + std::to_string(size) + " bytes does not fit the " +
                 Counted(static_cast<std::size_t>(count - 1), "point", "points") + " it claims");
}

// The collection object that opens the file.
struct CollectionHeader {
  int Count = 0;  // items: the points and the method
  int Limit = 0;
  int Delta = 0;
};

// Reads the collection object at the start of `bytes`. "" or why the file is refused.
std::string ReadCollectionHeader(std::span<const std::uint8_t> bytes, CollectionHeader& header) {
  const std::size_t size = bytes.size();
  if (size == 0) return "the file is empty";
  if (size < 2 || GetUInt16(bytes.data()) != CollectionObjectType) {
    return std::string(NotAnExperimentFile);
  }
  if (size > MaxExperimentFileSize) {
    return "the file is longer than the largest experiment file (" +
           std::to_string(MaxExperimentFileSize) + " bytes)";
  }
  if (size < CollectionHeaderSize) return CutShort("its header");
  header.Count = GetInt16(bytes.data() + 2);
  header.Limit = GetInt16(bytes.data() + 4);
  header.Delta = GetInt16(bytes.data() + 6);
  if (header.Count < 1) return Damaged("it holds no method");
  if (header.Count > DataCollection::MaxCollectionSize) {
    return Damaged("it claims " + std::to_string(header.Count - 1) +
                   " points, more than an experiment file holds (" + std::to_string(MaxFilePoints) +
                   ")");
  }
  return {};
}

// Walks the `count` items after the collection object: points up to the last item, the
// method last. Every item is checked against the bytes that are really there before it is
// taken; the points go into `data` as they pass (the caller drops it if an item fails).
// `at` ends after the last item. "" or why the file is refused.
std::string TakeItems(std::span<const std::uint8_t> bytes, int count, DataCollection& data,
                      std::size_t& at) {
  const std::size_t size = bytes.size();
  at = CollectionHeaderSize;
  int item = 1;
  // The run of whole point items before the last item, the bulk of every file, is found in
  // a loop of its own and taken at once: what it passes, the checks below would pass the
  // same way.
  for (; item < count && size - at >= PointItemSize &&
         GetUInt16(bytes.data() + at) == PointObjectType;
       ++item, at += PointItemSize) {
  }
  data.AddStored(bytes.data() + CollectionHeaderSize + 2, PointItemSize, item - 1);
  for (; item <= count; ++item) {
    if (size - at < 2) return CutShort(PlaceOf(item, count));
    const unsigned type = GetUInt16(bytes.data() + at);
    const bool last = item == count;
    if (type == 0) return Damaged(PlaceOf(item, count) + " is empty");
    if (type == PointObjectType) {
      if (last) {
        if (size > ExperimentFileSize(static_cast<std::size_t>(count - 1))) {
          return CountMismatch(count, size);
        }
        return Damaged("it ends with a point where its method should be");
      }
      if (size - at < PointItemSize) return CutShort(PlaceOf(item, count));
      data.AddStored(bytes.data() + at + 2, PointItemSize, 1);
      at += PointItemSize;
    } else if (type == MethodObjectType) {
      if (size - at < MethodItemSize) return CutShort(PlaceOf(item, count));
      if (!last) {
        if (at + MethodItemSize == size) return CountMismatch(count, size);
        return Damaged(PlaceOf(item, count) + " is a second method");
      }
      at += MethodItemSize;
    } else {
      return Damaged(PlaceOf(item, count) + " is of an unknown kind");
    }
  }
  return {};
}

}  // namespace

std::vector<std::uint8_t> ExperimentFileBytes(const DataCollection& data,
                                              const MethodRecord& method) {
  const int points = data.Count();
  // Sized once and filled in place: the whole file is one buffer, written in one go.
  std::vector<std::uint8_t> out(ExperimentFileSize(static_cast<std::size_t>(points)));
  std::uint8_t* p = out.data();
  p = PutInt16(p, CollectionObjectType);
  p = PutInt16(p, points + 1);
  // The collection holds the method carrier too while it is written, so its capacity is
  // at least that.
  p = PutInt16(p, std::max(data.Limit(), points + 1));
  p = PutInt16(p, data.Delta());
  for (const TDataPoint& point : data.All()) {
    p = PutInt16(p, PointObjectType);
    std::memcpy(p, point.Time.Bytes, 6);
    std::memcpy(p + 6, point.Capacitance.Bytes, 6);
    p += 12;
  }
  p = PutInt16(p, MethodObjectType);
  const auto image = RecordBytes(method);
  std::memcpy(p, image.data(), image.size());
  return out;
}

ExperimentLoadResult ParseExperimentBytes(std::span<const std::uint8_t> bytes,
                                          const std::filesystem::path& file) {
  CollectionHeader header;
  if (std::string refused = ReadCollectionHeader(bytes, header); !refused.empty()) {
    return Refuse(file, std::move(refused));
  }
  ExperimentLoadResult r;
  r.Data = DataCollection(std::max(header.Limit, header.Count), header.Delta);
  std::size_t at = 0;
  if (std::string refused = TakeItems(bytes, header.Count, r.Data, at); !refused.empty()) {
    return Refuse(file, std::move(refused));
  }
  const std::size_t size = bytes.size();
  if (at != size) {
    const std::size_t extra = size - at;
    return Refuse(file,
                  Damaged("it is " + Counted(extra, "byte", "bytes") + " longer than it claims"));
  }

  // The structure is sound: the points are taken, the method is the last item.
  r.Result = FileResult::Success(file);
  RecordFromBytes(bytes.subspan(size - MethodItemSize + 2), r.Method);
  r.Identity = IdentityOf(bytes);
  return r;
}

bool IsExperimentFile(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(file, 2, bytes) || bytes.size() < 2) return false;
  return GetUInt16(bytes.data()) == CollectionObjectType;
}

ExperimentLoadResult LoadExperimentFile(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  // One byte more than the largest file tells a file that is too long.
  FileResult read = ReadFileBytes(file, MaxExperimentFileSize + 1, bytes);
  if (!read) {
    ExperimentLoadResult r;
    r.Result = std::move(read);
    return r;
  }
  return ParseExperimentBytes(bytes, file);
}

FileResult SaveExperimentFile(const std::filesystem::path& file, const DataCollection& data,
                              const MethodRecord& method, TFreeSpace& space) {
  if (FileResult room = RoomToWrite(file, ExperimentSaveFreeSpace, space); !room) return room;
  if (data.Count() > MaxFilePoints) {
    return FileResult::Failure(
        FileResult::Code::Refused, file,
        "an experiment file holds at most " + std::to_string(MaxFilePoints) + " points");
  }
  return WriteFileSafely(file, ExperimentFileBytes(data, method));
}
