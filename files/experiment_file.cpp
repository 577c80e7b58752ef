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

std::string ItemOf(int item, int count) {
  return "item " + std::to_string(item) + " of " + std::to_string(count);
}

ExperimentLoadResult Refuse(const std::filesystem::path& file, std::string reason) {
  ExperimentLoadResult r;
  r.Result = FileResult::Failure(FileResult::Code::Damaged, file, std::move(reason));
  return r;
}

std::string CountMismatch(int count, std::size_t size) {
  return "its item count " + std::to_string(count) + " does not match its size of " +
         std::to_string(size) + " bytes";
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
  if (size < 2) return "the file ends early, in its first object";
  const unsigned firstType = GetUInt16(bytes.data());
  if (firstType != CollectionObjectType) {
    return "its first object is not a collection (type " + std::to_string(firstType) + ")";
  }
  if (size < CollectionHeaderSize) return "the file ends early, in the collection";
  header.Count = GetInt16(bytes.data() + 2);
  header.Limit = GetInt16(bytes.data() + 4);
  header.Delta = GetInt16(bytes.data() + 6);
  if (header.Count < 1) {
    return "the collection holds no method (item count " + std::to_string(header.Count) + ")";
  }
  if (header.Count > DataCollection::MaxCollectionSize) {
    return "the collection holds more than " + std::to_string(DataCollection::MaxCollectionSize) +
           " items (" + std::to_string(header.Count) + ")";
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
    if (size - at < 2) return "the file ends early, in " + ItemOf(item, count);
    const unsigned type = GetUInt16(bytes.data() + at);
    const bool last = item == count;
    if (type == 0) return ItemOf(item, count) + " is empty (type 0)";
    if (type == PointObjectType) {
      if (last) {
        if (size > ExperimentFileSize(static_cast<std::size_t>(count - 1))) {
          return CountMismatch(count, size);
        }
        return "its last item is a point, not the method";
      }
      if (size - at < PointItemSize) return "the file ends early, in " + ItemOf(item, count);
      data.AddStored(bytes.data() + at + 2, PointItemSize, 1);
      at += PointItemSize;
    } else if (type == MethodObjectType) {
      if (size - at < MethodItemSize) return "the file ends early, in " + ItemOf(item, count);
      if (!last) {
        if (at + MethodItemSize == size) return CountMismatch(count, size);
        return "a method item stands at " + ItemOf(item, count) + ", before the last";
      }
      at += MethodItemSize;
    } else {
      return ItemOf(item, count) + " has the unknown type " + std::to_string(type);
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
    return Refuse(file, std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
                            " its last item");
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
  if (bytes.size() > MaxExperimentFileSize) {
    return Refuse(file, "it is longer than " + std::to_string(MaxExperimentFileSize) +
                            " bytes, the size of the largest experiment file");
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
