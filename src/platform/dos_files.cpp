// File access by name with DOS error codes, over the POSIX file calls. Names arrive as code
// page 437 bytes with "\" or "/" between folders and reach the file system as UTF-8; every
// failure comes back as the DOS code the callers test for (2, 3, 5, 100, 101) or, for anything
// DOS has no code for here, the system's error number; the system's error itself is kept in
// FileSystemError, so that an input/output error (EIO, 5) is never taken for DOS's "access
// denied" (also 5). Every kind of call can be made to fail on purpose (FileFaults), so that the
// handling of those failures can be tested.
//
// A move only records the position in the DosFile, and reads and writes name their position
// themselves (pread, pwrite): a move costs no system call. Reads go to the file every time, so
// a file cut short meanwhile is seen as short at once.
//
// The data files are opened from the current folder and, where one is missing there, from the
// installed copies in ../share/diagedit/ beside the folder of the program's own file.
#include "platform/dos_files.h"

#include "platform/key_words.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(PATH_MAX <= FilePathLimit);

FileFaultPlan FileFaults;
FileTally FileCalls;
int FileSystemError = 0;
const char* DataFolderOverride = nullptr;

namespace {

// A failure: code for the caller, err (0 for one of the layer's own) kept for the messages.
uint16_t Failure(uint16_t code, int err) {
  FileSystemError = err;
  return code;
}

// True, once, where the fault plan fails this kind of call; err is then the planned error.
bool PlannedFault(uint8_t call, int& err) {
  if (FileFaults.FailCall != call || call == FileCallNone) return false;
  FileFaults.FailCall = FileCallNone;
  err = FileFaults.FailError;
  return true;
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

// The failure for a name that HostPath could not turn into a path.
uint16_t NameFault(const HostName& path) {
  return Failure(DosPathNotFound, path.Overflow ? ENAMETOOLONG : 0);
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
  if (!HostPath(name, path)) return NameFault(path);
  int fd, err = 0;
  if (PlannedFault((flags & O_CREAT) != 0 ? FileCallCreate : FileCallOpen, err)) {
    fd = -1;
  } else {
    do {
      fd = open(path.CStr(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    err = errno;
  }
  if (fd < 0) return Failure(NameErrorCode(err, path), err);
  // Linux opens a folder for reading; DOS refuses it. Opening for writing refuses a folder
  // already (EISDIR), so only a read needs the check.
  file.Fd = fd;
  struct stat st;
  if ((flags & O_ACCMODE) == O_RDONLY && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    file.Fd = -1;
    return Failure(DosAccessDenied, EISDIR);
  }
  return DosOk;
}

// Opens path for reading when it is a regular file; anything else counts as missing.
uint16_t OpenRegularFile(HostName& path, DosFile& file) {
  file.Fd = -1;
  file.Position = 0;
  // Anything but a regular file is left unopened: opening a FIFO waits for a writer, and
  // opening a device may set it going.
  struct stat st;
  int err = 0;
  if (PlannedFault(FileCallOpen, err)) return Failure(NameErrorCode(err, path), err);
  if (stat(path.CStr(), &st) != 0) return Failure(NameErrorCode(errno, path), errno);
  if (!S_ISREG(st.st_mode)) return Failure(DosFileNotFound, 0);
  // Should another program have put something else there meanwhile, the open still returns at
  // once, and the check of what was opened refuses it.
  int fd;
  do {
    fd = open(path.CStr(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failure(NameErrorCode(errno, path), errno);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return Failure(DosFileNotFound, 0);
  }
  file.Fd = fd;
  return DosOk;
}

// The installed data folder, found at the first call.
struct DataFolderRecord {
  bool Found = false;
  char Path[PATH_MAX] = {};
};
DataFolderRecord DataFolder;

// The folder beside the folder of the running program's file, as the system names that file
// (links resolved, so the name's parent folder is the real one): "/usr/bin/diagedit" gives
// "/usr/share/diagedit/". Stays "" when the name cannot be read or the folder does not exist.
void FindDataFolder() {
  DataFolder.Found = true;
  static constexpr char Beside[] = "share/diagedit/";
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
  if (n <= 0 || size_t(n) >= sizeof exe || exe[0] != '/') return;
  size_t end = size_t(n); // past the last "/" of the program's folder
  while (end > 0 && exe[end - 1] != '/')
    --end;
  size_t parent = end > 1 ? end - 1 : end; // past the last "/" of the folder above it
  while (parent > 1 && exe[parent - 1] != '/')
    --parent;
  if (parent + sizeof Beside > sizeof DataFolder.Path) return;
  std::memcpy(DataFolder.Path, exe, parent);
  std::memcpy(DataFolder.Path + parent, Beside, sizeof Beside);
  struct stat st;
  if (stat(DataFolder.Path, &st) != 0 || !S_ISDIR(st.st_mode)) DataFolder.Path[0] = 0;
}

// The installed copy of the data file name (a bare name), opened for reading.
uint16_t OpenInstalledCopy(std::string_view name, DosFile& file) {
  const char* folder = InstalledDataFolder();
  if (*folder == 0) return Failure(DosFileNotFound, ENOENT);
  HostName leaf;
  if (!HostPath(name, leaf)) return Failure(DosFileNotFound, 0);
  HostName path; // the folder's bytes as they are, then the name in UTF-8
  for (const char* c = folder; *c != 0; ++c)
    path.Add(*c);
  for (size_t i = 0; i < leaf.Length; ++i)
    path.Add(leaf.Text[i]);
  if (path.Overflow) return Failure(DosFileNotFound, ENAMETOOLONG);
  return OpenRegularFile(path, file);
}

} // namespace

uint16_t FileOpenRead(std::string_view name, DosFile& file) {
  return OpenPath(name, O_RDONLY, file);
}

uint16_t FileOpenData(std::string_view name, DosFile& file) {
  HostName path;
  if (!HostPath(name, path)) {
    file.Fd = -1;
    file.Position = 0;
    return NameFault(path);
  }
  const uint16_t here = OpenRegularFile(path, file);
  if (here != DosFileNotFound || name.find_first_of("\\/") != std::string_view::npos) return here;
  const int hereError = FileSystemError;
  const uint16_t installed = OpenInstalledCopy(name, file);
  // An installed copy that is there but cannot be opened says why; else the file is missing.
  if (installed == DosOk || (installed != DosFileNotFound && installed != DosPathNotFound))
    return installed;
  return Failure(here, hereError);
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
  if (file.Fd < 0) return Failure(DosInvalidHandle, 0);
  ++FileCalls.Reads;
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  int planned = 0;
  const bool fails = PlannedFault(FileCallRead, planned);
  while (got < count) {
    ssize_t n = -1;
    if (fails) {
      errno = planned;
    } else {
      n = pread(file.Fd, bytes + got, count - got, off_t(file.Position));
      if (n < 0 && errno == ESPIPE) n = read(file.Fd, bytes + got, count - got); // a pipe
    }
    if (n < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      FileCalls.BytesRead += got;
      return Failure(err == EBADF ? uint16_t(DosInvalidHandle) : uint16_t(err), err);
    }
    if (n == 0) break; // end of file
    got += uint32_t(n);
    file.Position += uint64_t(n);
  }
  FileCalls.BytesRead += got;
  return got < count ? Failure(DosShortRead, 0) : uint16_t(DosOk);
}

uint16_t FileWrite(DosFile& file, const void* buffer, uint32_t count) {
  if (file.Fd < 0) return Failure(DosInvalidHandle, 0);
  int planned = 0;
  if (PlannedFault(FileCallWrite, planned)) return Failure(WriteErrorCode(planned), planned);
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
  if (err == 0 && allowed < count) err = ENOSPC; // the planned full disk
  if (err != 0) return Failure(WriteErrorCode(err), err);
  return Failure(DosShortWrite, 0);
}

uint16_t FileSeek(DosFile& file, uint32_t position) {
  if (file.Fd < 0) return Failure(DosInvalidHandle, 0);
  ++FileCalls.Seeks;
  file.Position = position; // the next read or write goes there; no system call needed
  return DosOk;
}

uint16_t FileSize(DosFile& file, uint32_t& size) {
  size = 0;
  if (file.Fd < 0) return Failure(DosInvalidHandle, 0);
  struct stat st;
  if (fstat(file.Fd, &st) != 0) return Failure(uint16_t(errno), errno);
  if (st.st_size > off_t(UINT32_MAX)) return Failure(uint16_t(EOVERFLOW), EOVERFLOW);
  size = uint32_t(st.st_size);
  return DosOk;
}

uint16_t FileCommit(DosFile& file) {
  if (file.Fd < 0) return Failure(DosInvalidHandle, 0);
  int planned = 0;
  if (PlannedFault(FileCallCommit, planned)) return Failure(WriteErrorCode(planned), planned);
  int r;
  do {
    r = fsync(file.Fd);
  } while (r != 0 && errno == EINTR);
  // Folders, pipes and some virtual file systems cannot be synced; nothing is lost there.
  if (r != 0 && errno != EINVAL && errno != EROFS) return Failure(WriteErrorCode(errno), errno);
  return DosOk;
}

uint16_t FileClose(DosFile& file) {
  if (file.Fd < 0) return Failure(DosInvalidHandle, 0);
  int fd = file.Fd;
  file.Fd = -1;
  // Linux releases the descriptor even when close reports an error, so it is never retried.
  int r = close(fd);
  int err = r != 0 ? errno : 0;
  if (FileFaults.FailNextClose) {
    // As a deferred write error shows itself: the data did not all reach the disk.
    FileFaults.FailNextClose = false;
    return Failure(DosShortWrite, ENOSPC);
  }
  PlannedFault(FileCallClose, err);
  if (err != 0 && err != EINTR) return Failure(WriteErrorCode(err), err);
  return DosOk;
}

uint16_t FileErase(std::string_view name) {
  HostName path;
  if (!HostPath(name, path)) return NameFault(path);
  if (unlink(path.CStr()) != 0) return Failure(NameErrorCode(errno, path), errno);
  return DosOk;
}

uint16_t FileRename(std::string_view from, std::string_view to) {
  HostName source, target;
  if (!HostPath(from, source)) return NameFault(source);
  if (!HostPath(to, target)) return NameFault(target);
  int err = 0;
  if (PlannedFault(FileCallRename, err) || std::rename(source.CStr(), target.CStr()) != 0) {
    if (err == 0) err = errno;
    // A missing source is reported for the source's name, anything else for the target's.
    struct stat st;
    return Failure(NameErrorCode(err, lstat(source.CStr(), &st) != 0 ? source : target), err);
  }
  return DosOk;
}

namespace {

// The length of the folder part of a path, up to and with its last "/"; 0 for a bare name.
size_t FolderPartLength(const HostName& path) {
  size_t n = path.Length;
  while (n > 0 && path.Text[n - 1] != '/')
    --n;
  return n;
}

// Follows path through symbolic links to the file that a save under it writes (path then
// names that file) and notes whether it exists and with which rights. Fails for anything a
// save must not replace and for any failed look but "does not exist".
uint16_t LookAtTarget(HostName& path, FileReplacement& replacement) {
  if (FileFaults.FailNextLook) {
    FileFaults.FailNextLook = false;
    return Failure(uint16_t(EIO), EIO);
  }
  int planned = 0;
  if (PlannedFault(FileCallLook, planned)) return Failure(NameErrorCode(planned, path), planned);
  for (int links = 0;; ++links) {
    struct stat st;
    if (lstat(path.CStr(), &st) != 0) {
      // Nothing of that name (also where a link points to nothing): a new file.
      if (errno == ENOENT) return DosOk;
      return Failure(NameErrorCode(errno, path), errno);
    }
    if (!S_ISLNK(st.st_mode)) {
      if (!S_ISREG(st.st_mode)) return Failure(FileNotRegular, 0);
      // Read-only: nobody may write the file, or this process may not. (The look at the rights
      // themselves is needed for root, whom the system lets write any file.)
      if ((st.st_mode & 0222) == 0) return Failure(FileReadOnly, 0);
      if (access(path.CStr(), W_OK) != 0) {
        const int err = errno;
        return Failure(
            err == EACCES || err == EROFS ? uint16_t(FileReadOnly) : NameErrorCode(err, path), err);
      }
      replacement.Replaces = true;
      replacement.Rights = uint16_t(st.st_mode & 0777);
      replacement.Group = uint32_t(st.st_gid);
      return DosOk;
    }
    // As many links as the system itself follows.
    if (links == 40) return Failure(uint16_t(ELOOP), ELOOP);
    char link[PATH_MAX];
    const ssize_t n = readlink(path.CStr(), link, sizeof link);
    if (n < 0) return Failure(NameErrorCode(errno, path), errno);
    if (size_t(n) == sizeof link) return Failure(DosPathNotFound, ENAMETOOLONG);
    // An absolute link replaces the whole path; a relative one replaces only the last part,
    // since it is read from the folder that holds the link.
    path.Length = link[0] == '/' ? 0 : FolderPartLength(path);
    for (ssize_t i = 0; i < n; ++i)
      path.Add(link[i]);
    if (path.Overflow) return Failure(DosPathNotFound, ENAMETOOLONG);
  }
}

// Creates the temporary file in the folder of the target, named after the process id and a
// serial number so that two editors writing into one folder never meet; creation is exclusive,
// so a file that happens to carry a candidate name is never touched. A file that is to replace
// another is created with that file's rights, never wider ones (the process's file mode mask
// may narrow them until they are set exactly).
// The rights with the group's narrowed to what others may do: safe whatever the group.
uint16_t RightsForAnyGroup(uint16_t rights) {
  const unsigned others = rights & 07u;
  return uint16_t((rights & 0707u) | (rights & (others << 3)));
}

uint16_t CreateTemp(FileReplacement& replacement, const HostName& target) {
  static uint16_t serial = 0;
  // The pid is asked once; a process forked later that meets its parent's names moves on to
  // the next serial number.
  static const long pid = long(getpid());
  // Until the temporary file has the older file's group (KeepGroup), its group may do no more
  // than others.
  const mode_t mode = replacement.Replaces ? mode_t(RightsForAnyGroup(replacement.Rights)) : 0666;
  HostName temp;
  uint16_t result = DosFileExists;
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && result == DosFileExists; ++attempt) {
    serial = uint16_t(serial + 1); // wraps at 65,536; uniqueness comes from the pid
    char own[48];
    const int n = std::snprintf(own, sizeof own, "~diagedit%ld-%u.tmp", pid, unsigned(serial));
    temp.Length = 0;
    temp.Overflow = false;
    for (size_t i = 0; i < FolderPartLength(target); ++i)
      temp.Add(target.Text[i]);
    for (int i = 0; i < n; ++i)
      temp.Add(own[i]);
    if (temp.Overflow) return Failure(DosPathNotFound, ENAMETOOLONG);
    int fd;
    if (PlannedFault(FileCallCreate, err)) {
      fd = -1;
    } else {
      do {
        fd = open(temp.CStr(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      } while (fd < 0 && errno == EINTR);
      err = errno;
    }
    if (fd < 0) {
      result = NameErrorCode(err, temp);
      continue;
    }
    replacement.File.Fd = fd;
    replacement.File.Position = 0;
    std::memcpy(replacement.Temp, temp.CStr(), temp.Length + 1);
    result = DosOk;
  }
  return result == DosOk ? result : Failure(result, err);
}

// Closes the temporary file if it is open and removes it.
void RemoveTemp(FileReplacement& replacement) {
  if (replacement.File.Fd >= 0) {
    close(replacement.File.Fd);
    replacement.File.Fd = -1;
  }
  if (replacement.Temp[0] != 0) unlink(replacement.Temp);
  replacement.Temp[0] = 0;
}

// The group of the temporary file, which is created in the group of the user who saves (or of
// a folder that gives its own): the older file's group where the user may give it that group
// (one the user belongs to). Where not, the members of the other group must not do more than
// they could with the older file: Rights is narrowed so that the group keeps only what others
// could do. (The owner is the user who saves, who may write the older file.)
void KeepGroup(FileReplacement& replacement) {
  struct stat st;
  if (fstat(replacement.File.Fd, &st) == 0 && uint32_t(st.st_gid) == replacement.Group) return;
  bool given = false;
  if (FileFaults.FailNextGroup)
    FileFaults.FailNextGroup = false;
  else
    given = fchown(replacement.File.Fd, uid_t(-1), gid_t(replacement.Group)) == 0;
  if (!given) replacement.Rights = RightsForAnyGroup(replacement.Rights);
}

} // namespace

uint16_t FileBeginReplace(std::string_view name, FileReplacement& replacement) {
  replacement.File = DosFile{};
  replacement.Target[0] = 0;
  replacement.Temp[0] = 0;
  replacement.Replaces = false;
  replacement.Rights = 0;
  replacement.Group = 0;
  replacement.FailedStep = FileStepLook;
  replacement.SystemError = 0;
  HostName target;
  uint16_t result = HostPath(name, target) ? LookAtTarget(target, replacement) : NameFault(target);
  if (result == DosOk) {
    std::memcpy(replacement.Target, target.CStr(), target.Length + 1);
    replacement.FailedStep = FileStepCreate;
    result = CreateTemp(replacement, target);
  }
  if (result != DosOk) {
    replacement.SystemError = FileSystemError;
    return result;
  }

  // The rights exactly as the older file has them; the save fails where they cannot be set.
  if (replacement.Replaces) {
    replacement.FailedStep = FileStepRights;
    KeepGroup(replacement);
    int err = 0;
    if (FileFaults.FailNextRights) {
      FileFaults.FailNextRights = false;
      err = EPERM;
    } else if (fchmod(replacement.File.Fd, mode_t(replacement.Rights)) != 0) {
      err = errno;
    }
    if (err != 0) {
      RemoveTemp(replacement);
      replacement.SystemError = err;
      return Failure(err == EPERM || err == EACCES ? uint16_t(DosAccessDenied) : uint16_t(err),
                     err);
    }
  }
  replacement.FailedStep = 0;
  return DosOk;
}

uint16_t FileFinishReplace(FileReplacement& replacement) {
  replacement.FailedStep = FileStepCommit;
  replacement.SystemError = 0;
  uint16_t result = FileCommit(replacement.File);
  if (result == DosOk) {
    replacement.FailedStep = FileStepClose;
    result = FileClose(replacement.File);
  }
  if (result == DosOk) {
    replacement.FailedStep = FileStepRename;
    int err = 0;
    if (PlannedFault(FileCallRename, err) ||
        std::rename(replacement.Temp, replacement.Target) != 0) {
      if (err == 0) err = errno;
      HostName target;
      for (const char* c = replacement.Target; *c != 0; ++c)
        target.Add(*c);
      result = Failure(NameErrorCode(err, target), err);
    } else {
      replacement.Temp[0] = 0;
    }
  }
  if (result != DosOk) {
    replacement.SystemError = FileSystemError;
    RemoveTemp(replacement);
    return result;
  }
  replacement.FailedStep = 0;
  return DosOk;
}

void FileAbandonReplace(FileReplacement& replacement) {
  RemoveTemp(replacement);
}

void FileRemoveTemps(const std::string& folder, long pid) {
  char own[48]; // the names CreateTemp gives: "~diagedit<pid>-<serial>.tmp"
  const int n = std::snprintf(own, sizeof own, "~diagedit%ld-", pid);
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    const size_t length = std::strlen(name);
    if (std::strncmp(name, own, size_t(n)) != 0 || length < size_t(n) + 5) continue;
    if (std::strcmp(name + length - 4, ".tmp") != 0) continue;
    bool digits = true;
    for (size_t i = size_t(n); i < length - 4; ++i)
      digits = digits && name[i] >= '0' && name[i] <= '9';
    if (digits) unlinkat(dirfd(dir), name, 0);
  }
  closedir(dir);
}
