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
// installed copies in ../share/diagedit/ beside the folder of the program's own file (for a
// program run in the folder it was built in, from its checkout's data folder).
#include "platform/files/dos_files.h"

#include "platform/files/replace_steps.h"
#include "text/cp437.h"
#include "text/utf8.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(PATH_MAX <= FilePathLimit);

FileFaultPlan FileFaults;
FileTally FileCalls;
int FileSystemError = 0;
const char* DataFolderOverride = nullptr;
CheckoutDataFolders CheckoutData;

uint16_t FileFailure(uint16_t code, int err) {
  FileSystemError = err;
  return code;
}

bool FileMissing(uint16_t code, int error) {
  return (code == DosFileNotFound || code == DosPathNotFound) && (error == 0 || error == ENOENT);
}

bool FilePlannedFault(uint8_t call, int& err) {
  if (FileFaults.Count == 0 || FileFaults.Planned[0].Call != call || call == FileCallNone)
    return false;
  err = FileFaults.Planned[0].Error;
  for (int i = 1; i < FileFaults.Count; ++i)
    FileFaults.Planned[i - 1] = FileFaults.Planned[i];
  FileFaults.Planned[--FileFaults.Count] = PlannedFileFault{};
  return true;
}

void PlanFileFault(uint8_t call, int error) {
  if (call != FileCallNone && FileFaults.Count < FileFaultLimit)
    FileFaults.Planned[FileFaults.Count++] = {call, error};
}

int PlannedFileFaults() {
  return FileFaults.Count;
}

namespace {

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
      char bytes[Utf8MaxBytes];
      const int count = EncodeUtf8(Cp437ToUnicode[c], bytes);
      for (int k = 0; k < count; ++k)
        path.Add(bytes[k]);
    }
  }
  return !path.Overflow;
}

// The failure for a name that HostPath could not turn into a path.
uint16_t NameFault(const HostName& path) {
  return FileFailure(DosPathNotFound, path.Overflow ? ENAMETOOLONG : 0);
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
  return FileErrorCode(err, err == ENOENT && NotFoundCode(path) == DosPathNotFound);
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
  if (FilePlannedFault((flags & O_CREAT) != 0 ? FileCallCreate : FileCallOpen, err)) {
    fd = -1;
  } else {
    do {
      fd = open(path.CStr(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    err = errno;
  }
  if (fd < 0) return FileFailure(NameErrorCode(err, path), err);
  // Linux opens a folder for reading; DOS refuses it. Opening for writing refuses a folder
  // already (EISDIR), so only a read needs the check.
  file.Fd = fd;
  struct stat st;
  if ((flags & O_ACCMODE) == O_RDONLY && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    file.Fd = -1;
    return FileFailure(DosAccessDenied, EISDIR);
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
  if (FilePlannedFault(FileCallOpen, err)) return FileFailure(NameErrorCode(err, path), err);
  if (stat(path.CStr(), &st) != 0) return FileFailure(NameErrorCode(errno, path), errno);
  if (!S_ISREG(st.st_mode)) return FileFailure(DosFileNotFound, 0);
  // Should another program have put something else there meanwhile, the open still returns at
  // once, and the check of what was opened refuses it.
  int fd;
  do {
    fd = open(path.CStr(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FileFailure(NameErrorCode(errno, path), errno);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return FileFailure(DosFileNotFound, 0);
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

// The folder as the data folder, when it is one and its name fits.
void UseFolder(const char* folder) {
  const size_t length = std::strlen(folder);
  if (length == 0 || length >= sizeof DataFolder.Path) return;
  std::memcpy(DataFolder.Path, folder, length + 1);
  struct stat st;
  if (stat(DataFolder.Path, &st) != 0 || !S_ISDIR(st.st_mode)) DataFolder.Path[0] = 0;
}

// Whether the program's folder, the first length bytes of exe (its last "/" included), is the
// folder it was built in, as CheckoutData names it (links in that name resolved).
bool InBuildFolder(const char* exe, size_t length) {
  if (CheckoutData.BuildFolder == nullptr || CheckoutData.DataFolder == nullptr) return false;
  char built[PATH_MAX];
  if (realpath(CheckoutData.BuildFolder, built) == nullptr) return false;
  const size_t builtLength = std::strlen(built); // without the last "/", but for "/" itself
  const size_t folderLength = length > 1 ? length - 1 : length;
  return builtLength == folderLength && std::memcmp(built, exe, folderLength) == 0;
}

// The folder beside the folder of the running program's file, as the system names that file
// (links resolved, so the name's parent folder is the real one): "/usr/bin/diagedit" gives
// "/usr/share/diagedit/"; for the program in its build folder, the checkout's data folder.
// Stays "" when the name cannot be read or the folder does not exist.
void FindDataFolder() {
  DataFolder.Found = true;
  static constexpr char Beside[] = "share/diagedit/";
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
  if (n <= 0 || size_t(n) >= sizeof exe || exe[0] != '/') return;
  size_t end = size_t(n); // past the last "/" of the program's folder
  while (end > 0 && exe[end - 1] != '/')
    --end;
  if (InBuildFolder(exe, end)) {
    UseFolder(CheckoutData.DataFolder);
    return;
  }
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
  if (*folder == 0) return FileFailure(DosFileNotFound, ENOENT);
  HostName leaf;
  if (!HostPath(name, leaf)) return FileFailure(DosFileNotFound, 0);
  HostName path; // the folder's bytes as they are, then the name in UTF-8
  for (const char* c = folder; *c != 0; ++c)
    path.Add(*c);
  for (size_t i = 0; i < leaf.Length; ++i)
    path.Add(leaf.Text[i]);
  if (path.Overflow) return FileFailure(DosFileNotFound, ENAMETOOLONG);
  return OpenRegularFile(path, file);
}

} // namespace

uint16_t FileErrorCode(int err, bool folderMissing) {
  switch (err) {
  case ENOENT: return folderMissing ? DosPathNotFound : DosFileNotFound;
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
  return FileFailure(here, hereError);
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
  if (file.Fd < 0) return FileFailure(DosInvalidHandle, 0);
  ++FileCalls.Reads;
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  int planned = 0;
  const bool fails = FilePlannedFault(FileCallRead, planned);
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
      return FileFailure(err == EBADF ? uint16_t(DosInvalidHandle) : uint16_t(err), err);
    }
    if (n == 0) break; // end of file
    got += uint32_t(n);
    file.Position += uint64_t(n);
  }
  FileCalls.BytesRead += got;
  return got < count ? FileFailure(DosShortRead, 0) : uint16_t(DosOk);
}

uint16_t FileWrite(DosFile& file, const void* buffer, uint32_t count) {
  if (file.Fd < 0) return FileFailure(DosInvalidHandle, 0);
  int planned = 0;
  if (FilePlannedFault(FileCallWrite, planned))
    return FileFailure(WriteErrorCode(planned), planned);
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
  if (err != 0) return FileFailure(WriteErrorCode(err), err);
  return FileFailure(DosShortWrite, 0);
}

uint16_t FileSeek(DosFile& file, uint32_t position) {
  if (file.Fd < 0) return FileFailure(DosInvalidHandle, 0);
  ++FileCalls.Seeks;
  file.Position = position; // the next read or write goes there; no system call needed
  return DosOk;
}

uint16_t FileSize(DosFile& file, uint32_t& size) {
  size = 0;
  if (file.Fd < 0) return FileFailure(DosInvalidHandle, 0);
  struct stat st;
  if (fstat(file.Fd, &st) != 0) return FileFailure(uint16_t(errno), errno);
  if (st.st_size > off_t(UINT32_MAX)) return FileFailure(uint16_t(EOVERFLOW), EOVERFLOW);
  size = uint32_t(st.st_size);
  return DosOk;
}

uint16_t FileCommit(DosFile& file) {
  if (file.Fd < 0) return FileFailure(DosInvalidHandle, 0);
  int planned = 0;
  if (FilePlannedFault(FileCallCommit, planned))
    return FileFailure(WriteErrorCode(planned), planned);
  int r;
  do {
    r = fsync(file.Fd);
  } while (r != 0 && errno == EINTR);
  // Folders, pipes and some virtual file systems cannot be synced; nothing is lost there.
  if (r != 0 && errno != EINVAL && errno != EROFS) return FileFailure(WriteErrorCode(errno), errno);
  return DosOk;
}

uint16_t FileClose(DosFile& file) {
  if (file.Fd < 0) return FileFailure(DosInvalidHandle, 0);
  int fd = file.Fd;
  file.Fd = -1;
  // Linux releases the descriptor even when close reports an error, so it is never retried.
  int r = close(fd);
  int err = r != 0 ? errno : 0;
  FilePlannedFault(FileCallClose, err);
  if (err != 0 && err != EINTR) return FileFailure(WriteErrorCode(err), err);
  return DosOk;
}

uint16_t FileErase(std::string_view name) {
  HostName path;
  if (!HostPath(name, path)) return NameFault(path);
  int err = 0;
  if (FilePlannedFault(FileCallRemove, err) || unlink(path.CStr()) != 0) {
    if (err == 0) err = errno;
    return FileFailure(NameErrorCode(err, path), err);
  }
  return DosOk;
}

uint16_t FileRename(std::string_view from, std::string_view to) {
  HostName source, target;
  if (!HostPath(from, source)) return NameFault(source);
  if (!HostPath(to, target)) return NameFault(target);
  int err = 0;
  if (FilePlannedFault(FileCallRename, err) || std::rename(source.CStr(), target.CStr()) != 0) {
    if (err == 0) err = errno;
    // A missing source is reported for the source's name, anything else for the target's.
    struct stat st;
    return FileFailure(NameErrorCode(err, lstat(source.CStr(), &st) != 0 ? source : target), err);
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

// Follows path through symbolic links to the file that a save under it writes, and opens that
// file's folder into replacement (Folder, Target) with what stands there. Links in the folder
// part are the system's to follow; a link at the end is read here, so that it is judged as any
// link is (MayFollowLink) and so that a link to nothing names the file to create. Fails for
// anything a save must not replace and for any failed look but "does not exist".
uint16_t LookAtTarget(HostName& path, FileReplacement& replacement) {
  for (int links = 0;; ++links) {
    const size_t folderLength = FolderPartLength(path);
    const size_t nameLength = path.Length - folderLength;
    if (nameLength == 0) return FileFailure(FileNotRegular, 0); // "name/" names a folder
    if (nameLength >= sizeof replacement.Target) return FileFailure(DosPathNotFound, ENAMETOOLONG);
    std::memcpy(replacement.Target, path.Text + folderLength, nameLength);
    replacement.Target[nameLength] = 0;
    std::memcpy(replacement.Place, path.Text, folderLength); // shorter than the path
    replacement.Place[folderLength] = 0;
    int folder = AT_FDCWD;
    if (folderLength > 0) {
      HostName folderPath;
      for (size_t i = 0; i < folderLength; ++i)
        folderPath.Add(path.Text[i]);
      do {
        folder = open(folderPath.CStr(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      } while (folder < 0 && errno == EINTR);
      if (folder < 0) return FileFailure(NameErrorCode(errno, path), errno);
      replacement.OwnsFolder = true;
    }
    replacement.Folder = folder;
    struct stat st;
    if (fstatat(folder, replacement.Target, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // Nothing of that name (also where a link points to nothing): a new file.
      if (errno == ENOENT) return DosOk;
      return FileFailure(NameErrorCode(errno, path), errno);
    }
    if (!S_ISLNK(st.st_mode)) return JudgeReplaced(folder, replacement.Target, st, replacement);
    struct stat folderSt;
    if (!FolderStat(folder, folderSt)) return FileFailure(FileErrorCode(errno, false), errno);
    if (!MayFollowLink(folderSt, st)) return FileFailure(FileUnsafeLink, 0);
    if (links == 40) return FileFailure(uint16_t(ELOOP), ELOOP); // as many as the system follows
    char link[PATH_MAX];
    const ssize_t n = readlinkat(folder, replacement.Target, link, sizeof link);
    if (n < 0) return FileFailure(NameErrorCode(errno, path), errno);
    if (size_t(n) == sizeof link) return FileFailure(DosPathNotFound, ENAMETOOLONG);
    ReleaseFolder(replacement);
    // An absolute link replaces the whole path; a relative one replaces only the last part,
    // since it is read from the folder that holds the link.
    path.Length = link[0] == '/' ? 0 : folderLength;
    for (ssize_t i = 0; i < n; ++i)
      path.Add(link[i]);
    if (path.Overflow) return FileFailure(DosPathNotFound, ENAMETOOLONG);
  }
}

} // namespace

uint16_t LookAtName(std::string_view name, FileReplacement& replacement, bool forSave) {
  replacement.File = DosFile{};
  replacement.Folder = -1;
  replacement.OwnsFolder = false;
  replacement.Target[0] = 0;
  replacement.Temp[0] = 0;
  replacement.Place[0] = 0;
  replacement.LeftBehind[0] = 0;
  replacement.Replaces = false;
  replacement.Rights = 0;
  replacement.Group = 0;
  replacement.FailedStep = FileStepLook;
  replacement.SystemError = 0;
  FileSystemError = 0; // a failure of the layer's own below names no system error
  HostName target;
  if (!HostPath(name, target)) return NameFault(target);
  int planned = 0;
  if (forSave && FilePlannedFault(FileCallLook, planned))
    return FileFailure(NameErrorCode(planned, target), planned);
  const int saveFolder = OpenedSaveFolder();
  const uint16_t result = saveFolder >= 0 ? LookBeneath(saveFolder, target.CStr(), replacement)
                                          : LookAtTarget(target, replacement);
  if (result != DosOk) ReleaseFolder(replacement);
  return result;
}

uint16_t FileBeginReplace(std::string_view name, FileReplacement& replacement) {
  uint16_t result = LookAtName(name, replacement, true);
  if (result == DosOk) result = BeginInFolder(replacement);
  if (result != DosOk) replacement.SystemError = FileSystemError;
  return result;
}

uint16_t FileFinishReplace(FileReplacement& replacement) {
  replacement.SystemError = 0;
  const uint16_t result = FinishInFolder(replacement);
  if (result != DosOk) replacement.SystemError = FileSystemError;
  return result;
}

void FileAbandonReplace(FileReplacement& replacement) {
  AbandonInFolder(replacement);
}
