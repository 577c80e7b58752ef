#include "journal/journal_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace {

struct flock WholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however long the file grows
  lock.l_pid = 0;  // required for open-file-description locks
  return lock;
}

}  // namespace

std::string LockJournalFile(int fd) {
  struct flock lock = WholeFile(F_WRLCK);
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return {};
  if (errno == EAGAIN || errno == EACCES) return "busy";
  return std::strerror(errno);
}

bool JournalFileLocked(int fd) {
  struct flock lock = WholeFile(F_WRLCK);
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return true;
  return lock.l_type != F_UNLCK;
}

std::string JournalErrnoText(const std::string& what, const std::string& path) {
  const int error = errno;  // before anything below can change it
  return what + " " + path + ": " + std::strerror(error);
}
