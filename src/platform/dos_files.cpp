// File access by name with DOS error codes, over the POSIX file calls. Names arrive as code
// page 437 bytes with "\" or "/" between folders and reach the file system as UTF-8; every
// failure comes back as the DOS code the callers test for (2, 3, 5, 100, 101) or, for anything
// DOS has no code for here, the system's error number. Writes can be made to fail on purpose
// (FileFaults) so that the handling of a full disk and of a failing close can be tested.
//
// Every system call counts here (an export makes well over a hundred file calls): a move only
// records the position in the DosFile, and reads and writes name their position themselves.
// Small files opened for reading are read from a shared read-only mapping, kept from one open
// to the next while the file stays the same, so that the 64 reads of an export are copies.
//
// The data files are opened from the current folder and, where one is missing there, from the
// installed copies in ../share/diagedit/ beside the folder of the program's own file.
#include "platform/dos_files.h"

#include "platform/key_words.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

FileFaultPlan FileFaults;
FileTally FileCalls;
const char* DataFolderOverride = nullptr;

namespace {

// The mapping of the latest small file opened for reading, with what tells whether a later
// open finds the same file unchanged: the same file system object of the same length, last
// written at the same time. Users counts the open files that read from it; it is replaced only
// when none does.
struct KeptMapping {
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  dev_t Device = 0;
  ino_t Inode = 0;
  timespec Written = {};
  int Users = 0;
};
KeptMapping Kept;

bool SameFile(const KeptMapping& m, const struct stat& st) {
  return m.Data != nullptr && m.Device == st.st_dev && m.Inode == st.st_ino &&
         m.Size == size_t(st.st_size) && m.Written.tv_sec == st.st_mtim.tv_sec &&
         m.Written.tv_nsec == st.st_mtim.tv_nsec;
}

void ReleaseKept() {
  if (Kept.Data != nullptr) munmap(const_cast<uint8_t*>(Kept.Data), Kept.Size);
  Kept = KeptMapping{};
}

// A page of the mapping that lies wholly behind the end of a file cut short meanwhile raises
// SIGBUS when it is read. The copy out of the mapping catches it and reads through the system
// instead; any other SIGBUS goes on to the action that was there before. The fault is taken by
// the thread that made it, so each thread has its own flag and way back.
thread_local sigjmp_buf CopyEscape;
thread_local volatile sig_atomic_t Copying = 0;
struct sigaction EarlierBusAction;
bool BusGuardSet = false;

void OnBusError(int sig, siginfo_t* info, void* context) {
  if (Copying) siglongjmp(CopyEscape, 1);
  // Not ours: the earlier action takes this and every later one. Returning runs the failing
  // instruction again, which then meets that action; a signal sent by a program is sent again.
  sigaction(SIGBUS, &EarlierBusAction, nullptr);
  if (info->si_code <= 0) raise(sig);
  (void)context;
}

void SetBusGuard() {
  if (BusGuardSet) return;
  struct sigaction action = {};
  action.sa_sigaction = OnBusError;
  // SIGBUS stays unblocked in the handler, so that leaving it by siglongjmp (which keeps the
  // signal mask as it is, saving it would cost a system call per read) leaves it unblocked.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  BusGuardSet = sigaction(SIGBUS, &action, &EarlierBusAction) == 0;
}

// Copies count bytes out of the mapping; false when the file no longer reaches that far.
bool CopyMapped(void* to, const uint8_t* from, size_t count) {
  if (sigsetjmp(CopyEscape, 0) != 0) {
    Copying = 0;
    return false;
  }
  Copying = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, count);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  Copying = 0;
  return true;
}

// Gives a file just opened for reading the kept mapping, mapping it anew where the kept one is
// of another file and free. Without a mapping the file is read through system calls.
void MapForReading(DosFile& file, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > off_t(FileMapLimit)) return;
  if (!SameFile(Kept, st)) {
    if (Kept.Users > 0) return; // the kept mapping is still being read from
    ReleaseKept();
    SetBusGuard();
    if (!BusGuardSet) return;
    void* data = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, file.Fd, 0);
    if (data == MAP_FAILED) return;
    Kept.Data = static_cast<const uint8_t*>(data);
    Kept.Size = size_t(st.st_size);
    Kept.Device = st.st_dev;
    Kept.Inode = st.st_ino;
    Kept.Written = st.st_mtim;
  }
  ++Kept.Users;
  file.Mapped = true;
}

// The file stops reading from the kept mapping.
void Unmap(DosFile& file) {
  if (!file.Mapped) return;
  file.Mapped = false;
  if (Kept.Users > 0) --Kept.Users;
}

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
    } else if (c >= 0x20 && c < 0x7F) {
      path.Add(char(c));
    } else { // the upper half, and the symbols of 01h..1Fh and 7Fh ("\x15" is "§")
      AppendUtf8(path, Cp437ToUnicode[c]);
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

uint16_t OpenHostPath(HostName& path, int flags, DosFile& file) {
  file.Fd = -1;
  file.Position = 0;
  file.Mapped = false;
  int fd;
  do {
    fd = open(path.CStr(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return NameErrorCode(errno, path);
  // Linux opens a folder for reading; DOS refuses it. Opening for writing refuses a folder
  // already (EISDIR), so only a read needs the check.
  file.Fd = fd;
  struct stat st;
  if ((flags & O_ACCMODE) == O_RDONLY && fstat(fd, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      close(fd);
      file.Fd = -1;
      return DosAccessDenied;
    }
    MapForReading(file, st);
  }
  return DosOk;
}

uint16_t OpenPath(std::string_view name, int flags, DosFile& file) {
  HostName path;
  if (!HostPath(name, path)) {
    file.Fd = -1;
    file.Position = 0;
    file.Mapped = false;
    return DosPathNotFound;
  }
  return OpenHostPath(path, flags, file);
}

// The installed data folder, found at the first call.
struct DataFolderRecord {
  bool Found = false;
  char Path[PATH_MAX] = {};
};
DataFolderRecord DataFolder;

// The folder of the running program's file as the system names it, links resolved, with the
// data folder's place beside it appended; "" when it cannot be read or is too long.
void FindDataFolder() {
  DataFolder.Found = true;
  static constexpr char Beside[] = "../share/diagedit/";
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
  if (n <= 0 || size_t(n) >= sizeof exe) return;
  size_t slash = size_t(n);
  while (slash > 0 && exe[slash - 1] != '/')
    --slash;
  if (slash == 0 || slash + sizeof Beside > sizeof DataFolder.Path) return;
  std::memcpy(DataFolder.Path, exe, slash);
  std::memcpy(DataFolder.Path + slash, Beside, sizeof Beside);
}

// The installed copy of the data file name (a bare name), opened for reading.
uint16_t OpenInstalledCopy(std::string_view name, DosFile& file) {
  const char* folder = InstalledDataFolder();
  if (*folder == 0) return DosFileNotFound;
  HostName leaf;
  if (!HostPath(name, leaf)) return DosFileNotFound;
  HostName path; // the folder's bytes as they are, then the name in UTF-8
  for (const char* c = folder; *c != 0; ++c)
    path.Add(*c);
  for (size_t i = 0; i < leaf.Length; ++i)
    path.Add(leaf.Text[i]);
  if (path.Overflow) return DosFileNotFound;
  return OpenHostPath(path, O_RDONLY, file);
}

} // namespace

uint16_t FileOpenRead(std::string_view name, DosFile& file) {
  return OpenPath(name, O_RDONLY, file);
}

uint16_t FileOpenData(std::string_view name, DosFile& file) {
  const uint16_t here = OpenPath(name, O_RDONLY, file);
  if (here != DosFileNotFound || name.find_first_of("\\/") != std::string_view::npos) return here;
  if (OpenInstalledCopy(name, file) == DosOk) return DosOk;
  return here;
}

const char* InstalledDataFolder() {
  if (DataFolderOverride != nullptr) return DataFolderOverride;
  if (!DataFolder.Found) FindDataFolder();
  return DataFolder.Path;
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
  ++FileCalls.Reads;
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  // What the mapping covers is copied; the rest, if any, is read through the system, which
  // also finds what was written behind the mapped length since the open.
  if (file.Mapped && file.Position < Kept.Size) {
    const uint32_t part = uint32_t(std::min<uint64_t>(count, Kept.Size - file.Position));
    if (CopyMapped(bytes, Kept.Data + file.Position, part)) {
      got = part;
      file.Position += part;
    } else {
      // The file was cut short: it is read through the system from now on, and the next open
      // maps it anew.
      Unmap(file);
      if (Kept.Users == 0) ReleaseKept();
    }
  }
  while (got < count) {
    ssize_t n = pread(file.Fd, bytes + got, count - got, off_t(file.Position));
    if (n < 0 && errno == ESPIPE) n = read(file.Fd, bytes + got, count - got); // a pipe
    if (n < 0) {
      if (errno == EINTR) continue;
      FileCalls.BytesRead += got;
      return errno == EBADF ? uint16_t(DosInvalidHandle) : uint16_t(errno);
    }
    if (n == 0) break; // end of file
    got += uint32_t(n);
    file.Position += uint64_t(n);
  }
  FileCalls.BytesRead += got;
  return got < count ? uint16_t(DosShortRead) : uint16_t(DosOk);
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
  ++FileCalls.Seeks;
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
  Unmap(file);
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

uint16_t FileGetAttributes(std::string_view name, uint8_t& attributes, uint16_t* rights) {
  attributes = 0;
  HostName path;
  if (!HostPath(name, path)) return DosPathNotFound;
  struct stat st;
  if (stat(path.CStr(), &st) != 0) return NameErrorCode(errno, path);
  if (S_ISDIR(st.st_mode)) attributes |= DosAttrDirectory;
  // Read-only as DOS knows it: nobody may write the file, or this process may not.
  if ((st.st_mode & 0222) == 0 || access(path.CStr(), W_OK) != 0) attributes |= DosAttrReadOnly;
  if (rights != nullptr) *rights = uint16_t(st.st_mode & 07777);
  return DosOk;
}

uint16_t FileSetRights(DosFile& file, uint16_t rights) {
  if (file.Fd < 0) return DosInvalidHandle;
  if (fchmod(file.Fd, mode_t(rights & 07777)) != 0) return uint16_t(errno);
  return DosOk;
}
