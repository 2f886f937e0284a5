// File access by name with DOS error codes, over the POSIX file calls. Names arrive as code
// page 437 bytes with "\" or "/" between folders and reach the file system as UTF-8; every
// failure comes back as the DOS code the callers test for (2, 3, 5, 100, 101) or, for anything
// DOS has no code for here, the system's error number. Writes can be made to fail on purpose
// (FileFaults) so that the handling of a full disk and of a failing close can be tested.
//
// Every system call counts here (an export makes well over a hundred file calls): a move only
// records the position in the DosFile, and reads and writes name their position themselves.
#include "platform/dos_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileFaultPlan FileFaults;

namespace {

// Code page 437 bytes 80h..FFh as Unicode code points.
const uint16_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// A Linux path in a buffer of its own, so that no file operation takes heap memory. A path
// that does not fit is one the system would refuse as too long anyway.
struct HostName {
  char Text[PATH_MAX];
  size_t Length = 0;
  bool Overflow = false;
  void Add(char c) {
    if (Length + 1 < sizeof Text) {
      Text[Length++] = c;
    } else {
      Overflow = true;
    }
  }
  const char* CStr() {
    Text[Length] = 0;
    return Text;
  }
};

void AppendUtf8(HostName& out, uint32_t cp) {
  if (cp < 0x80) {
    out.Add(char(cp));
  } else if (cp < 0x800) {
    out.Add(char(0xC0 | (cp >> 6)));
    out.Add(char(0x80 | (cp & 0x3F)));
  } else {
    out.Add(char(0xE0 | (cp >> 12)));
    out.Add(char(0x80 | ((cp >> 6) & 0x3F)));
    out.Add(char(0x80 | (cp & 0x3F)));
  }
}

// The Linux path for a DOS name; false for a name the file system cannot take (a NUL byte
// would silently cut it short, and a name beyond the system's path length).
bool HostPath(std::string_view name, HostName& path) {
  path.Length = 0;
  path.Overflow = false;
  for (char ch : name) {
    uint8_t c = uint8_t(ch);
    if (c == 0) return false;
    if (c == '\\') {
      path.Add('/');
    } else if (c < 0x80) {
      path.Add(char(c));
    } else {
      AppendUtf8(path, Cp437High[c - 0x80]);
    }
  }
  return !path.Overflow;
}

// A missing file is "file not found" (2) when its folder exists and "path not found" (3) when
// the folder itself is missing.
uint16_t NotFoundCode(const HostName& path) {
  size_t slash = path.Length;
  while (slash > 0 && path.Text[slash - 1] != '/')
    --slash;
  if (slash == 0) return DosFileNotFound; // no folder part
  HostName folder; // the path up to its last "/", without it; the root "/" stays
  const size_t folderLength = slash == 1 ? 1 : slash - 1;
  for (size_t i = 0; i < folderLength; ++i)
    folder.Add(path.Text[i]);
  struct stat st;
  if (stat(folder.CStr(), &st) == 0 && S_ISDIR(st.st_mode)) return DosFileNotFound;
  return DosPathNotFound;
}

uint16_t NameErrorCode(int err, const HostName& path) {
  switch (err) {
  case ENOENT: return NotFoundCode(path);
  case ENOTDIR:
  case ENAMETOOLONG: return DosPathNotFound;
  case EACCES:
  case EPERM:
  case EISDIR:
  case EROFS:
  case ETXTBSY: return DosAccessDenied;
  case EEXIST: return DosFileExists;
  default: return uint16_t(err);
  }
}

// A write that the disk could not take counts as a short write, as DOS reports a full disk.
uint16_t WriteErrorCode(int err) {
  switch (err) {
  case ENOSPC:
  case EDQUOT:
  case EFBIG: return DosShortWrite;
  case EBADF: return DosInvalidHandle;
  case EACCES:
  case EPERM:
  case EROFS: return DosAccessDenied;
  default: return uint16_t(err);
  }
}

uint16_t OpenPath(std::string_view name, int flags, DosFile& file) {
  file.Fd = -1;
  file.Position = 0;
  HostName path;
  if (!HostPath(name, path)) return DosPathNotFound;
  int fd;
  do {
    fd = open(path.CStr(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return NameErrorCode(errno, path);
  // Linux opens a folder for reading; DOS refuses it. Opening for writing refuses a folder
  // already (EISDIR), so only a read needs the check.
  struct stat st;
  if ((flags & O_ACCMODE) == O_RDONLY && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    return DosAccessDenied;
  }
  file.Fd = fd;
  return DosOk;
}

} // namespace

uint16_t FileOpenRead(std::string_view name, DosFile& file) {
  return OpenPath(name, O_RDONLY, file);
}

uint16_t FileCreate(std::string_view name, DosFile& file) {
  return OpenPath(name, O_RDWR | O_CREAT | O_TRUNC, file);
}

uint16_t FileCreateNew(std::string_view name, DosFile& file) {
  return OpenPath(name, O_RDWR | O_CREAT | O_EXCL, file);
}

uint16_t FileRead(DosFile& file, void* buffer, uint32_t count, uint32_t& got) {
  got = 0;
  if (file.Fd < 0) return DosInvalidHandle;
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  while (got < count) {
    ssize_t n = pread(file.Fd, bytes + got, count - got, off_t(file.Position));
    if (n < 0 && errno == ESPIPE) n = read(file.Fd, bytes + got, count - got); // a pipe
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? uint16_t(DosInvalidHandle) : uint16_t(errno);
    }
    if (n == 0) return DosShortRead; // end of file
    got += uint32_t(n);
    file.Position += uint64_t(n);
  }
  return DosOk;
}

uint16_t FileWrite(DosFile& file, const void* buffer, uint32_t count) {
  if (file.Fd < 0) return DosInvalidHandle;
  // The planned fault: only the remaining budget reaches the disk, then it counts as full.
  uint32_t allowed = count;
  if (FileFaults.WriteBudget >= 0 && int64_t(count) > FileFaults.WriteBudget)
    allowed = uint32_t(FileFaults.WriteBudget);
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < allowed) {
    ssize_t n = pwrite(file.Fd, bytes + done, allowed - done, off_t(file.Position));
    if (n < 0 && errno == ESPIPE) n = write(file.Fd, bytes + done, allowed - done); // a pipe
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += uint32_t(n);
    file.Position += uint64_t(n);
  }
  int err = done < allowed ? errno : 0;
  if (FileFaults.WriteBudget >= 0) FileFaults.WriteBudget -= done;
  if (done == count) return DosOk;
  if (err != 0) return WriteErrorCode(err);
  return DosShortWrite;
}

uint16_t FileSeek(DosFile& file, uint32_t position) {
  if (file.Fd < 0) return DosInvalidHandle;
  file.Position = position; // the next read or write goes there; no system call needed
  return DosOk;
}

uint16_t FileSize(DosFile& file, uint32_t& size) {
  size = 0;
  if (file.Fd < 0) return DosInvalidHandle;
  struct stat st;
  if (fstat(file.Fd, &st) != 0) return uint16_t(errno);
  if (st.st_size > off_t(UINT32_MAX)) return uint16_t(EOVERFLOW);
  size = uint32_t(st.st_size);
  return DosOk;
}

uint16_t FileCommit(DosFile& file) {
  if (file.Fd < 0) return DosInvalidHandle;
  int r;
  do {
    r = fsync(file.Fd);
  } while (r != 0 && errno == EINTR);
  // Folders, pipes and some virtual file systems cannot be synced; nothing is lost there.
  if (r != 0 && errno != EINVAL && errno != EROFS) return WriteErrorCode(errno);
  return DosOk;
}

uint16_t FileClose(DosFile& file) {
  if (file.Fd < 0) return DosInvalidHandle;
  int fd = file.Fd;
  file.Fd = -1;
  // Linux releases the descriptor even when close reports an error, so it is never retried.
  int r = close(fd);
  int err = r != 0 ? errno : 0;
  if (FileFaults.FailNextClose) {
    // As a deferred write error shows itself: the data did not all reach the disk.
    FileFaults.FailNextClose = false;
    return DosShortWrite;
  }
  if (err != 0 && err != EINTR) return WriteErrorCode(err);
  return DosOk;
}

uint16_t FileErase(std::string_view name) {
  HostName path;
  if (!HostPath(name, path)) return DosPathNotFound;
  if (unlink(path.CStr()) != 0) return NameErrorCode(errno, path);
  return DosOk;
}

uint16_t FileRename(std::string_view from, std::string_view to) {
  HostName source, target;
  if (!HostPath(from, source) || !HostPath(to, target)) return DosPathNotFound;
  if (std::rename(source.CStr(), target.CStr()) != 0) {
    int err = errno;
    // A missing source is reported for the source's name, anything else for the target's.
    struct stat st;
    return NameErrorCode(err, lstat(source.CStr(), &st) != 0 ? source : target);
  }
  return DosOk;
}
