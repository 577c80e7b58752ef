/*
 * Decides whether a write fits: the file's path is reduced to its directory, the given TFreeSpace
 * is asked about it, and an unknown answer counts as too little.
 */
#include "files/free_space.h"

#include <sys/statvfs.h>

namespace {

class TSystemFreeSpace : public TFreeSpace {
 public:
  std::optional<std::uint64_t> AvailableBytes(const std::filesystem::path& directory) override {
    struct statvfs s {};
    if (::statvfs(directory.c_str(), &s) != 0) return std::nullopt;
    // Both factors are widened before the multiplication; 1000 blocks of 4096 bytes give 4096000.
    return static_cast<std::uint64_t>(s.f_bavail) * static_cast<std::uint64_t>(s.f_frsize);
  }
};

}  // namespace

TFreeSpace& SystemFreeSpace() {
  static TSystemFreeSpace space;
  return space;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
  const std::filesystem::path parent = file.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

bool HasFreeSpace(const std::filesystem::path& file, std::uint64_t needed, TFreeSpace& space) {
  const std::optional<std::uint64_t> available = space.AvailableBytes(DirectoryOf(file));
  return available && *available >= needed;
}
