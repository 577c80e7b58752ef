#include "files/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "files/free_space.h"

namespace {

FileResult WriteFailure(const std::filesystem::path& file, int error) {
  return FileResult::FromErrno(FileResult::Code::CannotWrite, file, error);
}

// The file that is really replaced: a symbolic link is followed so that it survives.
std::filesystem::path Destination(const std::filesystem::path& target) {
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    std::filesystem::path real = std::filesystem::weakly_canonical(target, ec);
    if (!ec) return real;
  }
  return target;
}

// Creates a new, empty file beside the target; mode 0666 lets the umask decide, as for
// any newly created file. Returns -1 with errno set on failure.
int CreateTemporary(const std::filesystem::path& directory, std::filesystem::path& name) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = directory /
           (".kestrom-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp");
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable. The data is already in place when this fails, so a
// failure here is not reported.
void SyncDirectory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

FileResult WriteFileSafely(const std::filesystem::path& target,
                           std::span<const std::uint8_t> bytes) {
  const std::filesystem::path destination = Destination(target);
  const std::filesystem::path directory = DirectoryOf(destination);

  struct stat old {};
  const bool exists = ::stat(destination.c_str(), &old) == 0;
  // Replacing by rename would ignore the old file's permissions; refuse as a plain write
  // into that file would.
  if (exists && S_ISREG(old.st_mode) && ::access(destination.c_str(), W_OK) != 0) {
    return WriteFailure(target, errno);
  }

  std::filesystem::path temporary;
  const int fd = CreateTemporary(directory, temporary);
  if (fd < 0) return WriteFailure(target, errno);

  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return WriteFailure(target, error);
  };
  if (exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno);
  if (!WriteAll(fd, bytes.data(), bytes.size())) return fail(errno);
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return WriteFailure(target, error);
  }
  if (::rename(temporary.c_str(), destination.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return WriteFailure(target, error);
  }
  SyncDirectory(directory);
  return FileResult::Success(target);
}

FileResult WriteFileSafely(const std::filesystem::path& target, std::string_view text) {
  return WriteFileSafely(
      target, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size()));
}

FileResult ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes,
                         std::vector<std::uint8_t>& bytes) {
  auto fail = [&](int error) {
    return FileResult::FromErrno(FileResult::Code::CannotRead, file, error);
  };
  bytes.clear();
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return fail(errno);
  if (S_ISDIR(info.st_mode)) return fail(EISDIR);
  // A pipe or device could block the program or never end.
  if (!S_ISREG(info.st_mode)) {
    return FileResult::Failure(FileResult::Code::CannotRead, file, "it is not a regular file");
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(errno);

  // The size is a hint only: the file may change while it is read. One byte more lets
  // the end of the file show without growing the buffer.
  const std::size_t hint = static_cast<std::size_t>(info.st_size) + 1;
  bytes.resize(hint < maxBytes ? hint : maxBytes);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled >= maxBytes) break;
      bytes.resize(std::min(maxBytes, filled + 4096));
    }
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      bytes.clear();
      return fail(error);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(filled);
  return FileResult::Success(file);
}

bool IsMissingFile(const FileResult& result) {
  return result.Status == FileResult::Code::CannotRead && result.SystemError == ENOENT;
}
