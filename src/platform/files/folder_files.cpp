// The replacement's steps in the folder of its file, by descriptor (openat, fchmod, fsync,
// renameat, unlinkat), the rules for what a name may stand for, and the look beneath a save
// folder: openat2 confined to the folder takes a folder part without links in one call; where
// there is a link on the way, or the system has no openat2, the name is walked one part at a
// time with openat and O_NOFOLLOW, each link read and followed here while it stays inside.
#include "platform/files/folder_files.h"

#include "platform/files/replace_steps.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

int SaveFolder = -1;
bool StepwiseLookOnly = false;

namespace {
struct stat SaveFolderStat;         // taken when the save folder is opened
char SaveFolderText[FilePathLimit]; // its path, ending in "/"; "" for "." and while none is open

// Appends length bytes of text to the path held in place (of FilePathLimit bytes); false, with
// place unchanged, when they do not fit.
bool AppendPath(char* place, const char* text, size_t length) {
  const size_t at = std::strlen(place);
  if (at + length >= FilePathLimit) return false;
  std::memcpy(place + at, text, length);
  place[at + length] = 0;
  return true;
}
} // namespace

int OpenedSaveFolder() {
  return SaveFolder;
}

const char* SaveFolderPath() {
  return SaveFolderText;
}

bool OpenSaveFolder(const char* path, bool makeLast, int& code) {
  CloseSaveFolder();
  code = 0;
  int fd = open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && makeLast) {
    if (mkdir(path, 0777) != 0 && errno != EEXIST) {
      code = errno;
      return false;
    }
    fd = open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) {
    code = errno;
    return false;
  }
  if (fstat(fd, &SaveFolderStat) != 0) {
    code = errno;
    close(fd);
    return false;
  }
  SaveFolder = fd;
  SaveFolderText[0] = 0;
  if (std::strcmp(path, ".") != 0 && AppendPath(SaveFolderText, path, std::strlen(path)) &&
      SaveFolderText[std::strlen(SaveFolderText) - 1] != '/' && !AppendPath(SaveFolderText, "/", 1))
    SaveFolderText[0] = 0;
  return true;
}

bool FolderStat(int folder, struct stat& st) {
  if (folder == SaveFolder && folder >= 0) {
    st = SaveFolderStat;
    return true;
  }
  return fstatat(folder, "", &st, AT_EMPTY_PATH) == 0;
}

void CloseSaveFolder() {
  if (SaveFolder >= 0) close(SaveFolder);
  SaveFolder = -1;
  SaveFolderText[0] = 0;
  SaveFolderCommitsAtEnd = false;
}

bool SaveFolderCommitsAtEnd = false;

namespace {

// Commits the file system of the folder at path beneath the save folder (one write-through of
// all its files); 0 or the system's error number.
int CommitFileSystemOf(const char* path) {
  int err = 0;
  if (FilePlannedFault(FileCallCommit, err)) return err;
  const int fd = openat(SaveFolder, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int r = syncfs(fd);
  err = r != 0 ? errno : 0;
  close(fd);
  // As for a single file: a file system that cannot be synced loses nothing by it.
  return err == EINVAL || err == EROFS ? 0 : err;
}

} // namespace

uint16_t CommitSaveFolder(const std::vector<std::string>& folders, int& error) {
  error = 0;
  if (SaveFolder < 0) return DosOk;
  std::vector<dev_t> devices = {SaveFolderStat.st_dev};
  std::vector<std::string> paths = {"."};
  for (const std::string& folder : folders) {
    struct stat st;
    if (folder.empty() || fstatat(SaveFolder, folder.c_str(), &st, 0) != 0) continue;
    if (std::find(devices.begin(), devices.end(), st.st_dev) != devices.end()) continue;
    devices.push_back(st.st_dev);
    paths.push_back(folder);
  }
  for (const std::string& path : paths) {
    error = CommitFileSystemOf(path.c_str());
    if (error != 0) return FileFailure(uint16_t(error), error);
  }
  return DosOk;
}

bool MayFollowLink(const struct stat& folder, const struct stat& link) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

uint16_t JudgeReplaced(int folder, const char* name, const struct stat& st,
                       FileReplacement& replacement) {
  if (!S_ISREG(st.st_mode)) return FileFailure(FileNotRegular, 0);
  // Read-only: nobody may write the file, or this process may not. (The look at the rights
  // themselves is needed for root, whom the system lets write any file.)
  if ((st.st_mode & 0222) == 0) return FileFailure(FileReadOnly, 0);
  if (faccessat(folder, name, W_OK, 0) != 0) {
    const int err = errno;
    return FileFailure(
        err == EACCES || err == EROFS ? uint16_t(FileReadOnly) : FileErrorCode(err, false), err);
  }
  replacement.Replaces = true;
  replacement.Rights = uint16_t(st.st_mode & 0777);
  replacement.Group = uint32_t(st.st_gid);
  return DosOk;
}

void ReleaseFolder(FileReplacement& replacement) {
  if (replacement.OwnsFolder && replacement.Folder >= 0) close(replacement.Folder);
  replacement.Folder = -1;
  replacement.OwnsFolder = false;
}

namespace {

// A failure that the system reported with err.
uint16_t SystemFailure(int err, bool folderMissing) {
  return FileFailure(FileErrorCode(err, folderMissing), err);
}

// Starts the place of a name beneath base: the save folder's own path.
void BeginPlace(int base, FileReplacement& replacement) {
  replacement.Place[0] = 0;
  if (base == SaveFolder)
    AppendPath(replacement.Place, SaveFolderText, std::strlen(SaveFolderText));
}

constexpr int LinkLimit = 40;   // as many links as the system itself follows
constexpr int DepthLimit = 256; // folders deep beneath the save folder

bool SetTarget(FileReplacement& replacement, const char* name, size_t length) {
  if (length >= sizeof replacement.Target) return false;
  std::memcpy(replacement.Target, name, length);
  replacement.Target[length] = 0;
  return true;
}

// What stands under the last part of the name in folder, when it is not a link: nothing (a new
// file) or what JudgeReplaced allows. Sets *link when it is a link instead, which the caller
// follows.
uint16_t LookAtLast(int folder, FileReplacement& replacement, struct stat& st, bool& link) {
  link = false;
  if (fstatat(folder, replacement.Target, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? uint16_t(DosOk) : SystemFailure(errno, false);
  if (S_ISLNK(st.st_mode)) {
    link = true;
    return DosOk;
  }
  return JudgeReplaced(folder, replacement.Target, st, replacement);
}

// The whole folder part in one call, where the system has openat2 and nothing on the way is a
// link; false where the stepwise walk must decide.
bool LookAtOnce(int base, const char* path, FileReplacement& replacement, uint16_t& result) {
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
  if (StepwiseLookOnly) return false;
  const char* slash = std::strrchr(path, '/');
  const char* name = slash == nullptr ? path : slash + 1;
  if (*name == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  if (!SetTarget(replacement, name, std::strlen(name))) return false;
  int folder = base;
  if (slash != nullptr) {
    char part[PATH_MAX];
    const size_t length = size_t(slash - path);
    if (length >= sizeof part) return false;
    std::memcpy(part, path, length);
    part[length] = 0;
    open_how how = {};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd;
    do {
      fd = syscall(SYS_openat2, base, length == 0 ? "." : part, &how, sizeof how);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    folder = int(fd);
  }
  replacement.Folder = folder;
  replacement.OwnsFolder = folder != base;
  BeginPlace(base, replacement);
  if (slash != nullptr) AppendPath(replacement.Place, path, size_t(slash - path) + 1);
  struct stat st;
  bool link = false;
  result = LookAtLast(folder, replacement, st, link);
  if (!link && (result == DosOk || result == FileNotRegular || result == FileReadOnly)) return true;
  ReleaseFolder(replacement);
  replacement.Replaces = false;
  return false;
#else
  (void)base, (void)path, (void)replacement, (void)result;
  return false;
#endif
}

// The folders walked so far: Fds[0] is the save folder, Fds[Depth] the current one; Path the
// way down to it, each folder ending in "/", Ends[d] its length at depth d.
struct FolderWalk {
  int Fds[DepthLimit];
  int Depth = 0;
  char Path[PATH_MAX];
  size_t Ends[DepthLimit];
  int Top() const { return Fds[Depth]; }
  // Enters folder fd, the part name of the current one.
  void Enter(int fd, const char* name) {
    Fds[++Depth] = fd;
    size_t at = Ends[Depth - 1];
    const size_t length = std::strlen(name);
    if (at + length + 1 < sizeof Path) {
      std::memcpy(Path + at, name, length);
      at += length;
      Path[at++] = '/';
    }
    Ends[Depth] = at;
  }
  // Goes back to the folder above.
  void Leave() { close(Fds[Depth--]); }
  void Close(int keep) {
    for (int i = Depth; i > 0; --i)
      if (i != keep) close(Fds[i]);
    Depth = 0;
  }
};

// Reads the link name in walk's current folder and puts its text in front of what is left of
// the path (rest, from at on). Refuses a link that must not be followed or that leaves.
uint16_t FollowLink(const FolderWalk& walk, const char* name, char* rest, size_t& at, int& links) {
  struct stat folderSt, linkSt;
  if (!FolderStat(walk.Top(), folderSt) ||
      fstatat(walk.Top(), name, &linkSt, AT_SYMLINK_NOFOLLOW) != 0)
    return SystemFailure(errno, false);
  if (!MayFollowLink(folderSt, linkSt)) return FileFailure(FileUnsafeLink, 0);
  if (++links > LinkLimit) return FileFailure(uint16_t(ELOOP), ELOOP);
  char joined[PATH_MAX];
  const ssize_t n = readlinkat(walk.Top(), name, joined, sizeof joined);
  if (n < 0) return SystemFailure(errno, false);
  if (joined[0] == '/') return FileFailure(FileLeavesFolder, 0);
  const size_t left = std::strlen(rest + at);
  if (size_t(n) + 1 + left + 1 > sizeof joined) return FileFailure(DosPathNotFound, ENAMETOOLONG);
  joined[n] = '/';
  std::memcpy(joined + n + 1, rest + at, left + 1);
  std::memcpy(rest, joined, size_t(n) + 1 + left + 1);
  at = 0;
  return DosOk;
}

// One part at a time: each folder opened beneath the one before without following a link,
// ".." taken back along the folders walked (never above the save folder), a link read and
// followed here.
uint16_t LookStepwise(int base, const char* path, FileReplacement& replacement) {
  static FolderWalk walk;
  walk.Fds[0] = base;
  walk.Depth = 0;
  walk.Ends[0] = 0;
  char rest[PATH_MAX];
  if (std::strlen(path) >= sizeof rest) return FileFailure(DosPathNotFound, ENAMETOOLONG);
  std::strcpy(rest, path);
  size_t at = 0;
  int links = 0;
  uint16_t result = DosOk;
  for (;;) {
    while (rest[at] == '/')
      ++at;
    if (rest[at] == 0) {
      result = FileNotRegular; // the name ends in a folder
      break;
    }
    size_t end = at;
    while (rest[end] != 0 && rest[end] != '/')
      ++end;
    size_t next = end;
    while (rest[next] == '/')
      ++next;
    const bool last = rest[next] == 0;
    if (!SetTarget(replacement, rest + at, end - at)) {
      result = FileFailure(DosPathNotFound, ENAMETOOLONG);
      break;
    }
    at = next;
    const char* part = replacement.Target;
    if (std::strcmp(part, ".") == 0 || std::strcmp(part, "..") == 0) {
      if (part[1] == '.') {
        if (walk.Depth == 0) {
          result = FileLeavesFolder;
          break;
        }
        walk.Leave();
      }
      if (last) {
        result = FileNotRegular;
        break;
      }
      continue;
    }
    if (last) {
      struct stat st;
      bool link = false;
      result = LookAtLast(walk.Top(), replacement, st, link);
      if (!link) break;
    } else {
      int fd;
      do {
        fd = openat(walk.Top(), part, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      } while (fd < 0 && errno == EINTR);
      if (fd >= 0) {
        if (walk.Depth + 1 == DepthLimit) {
          close(fd);
          result = DosPathNotFound;
          break;
        }
        walk.Enter(fd, part);
        continue;
      }
      // A link on the way: openat refuses it (O_NOFOLLOW); it is followed here.
      const int err = errno;
      struct stat st;
      if ((err != ENOTDIR && err != ELOOP) ||
          fstatat(walk.Top(), part, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
        result = SystemFailure(err, err == ENOENT);
        break;
      }
    }
    result = FollowLink(walk, part, rest, at, links);
    if (result != DosOk) break;
  }
  if (result == DosOk || result == FileNotRegular || result == FileReadOnly) {
    replacement.Folder = walk.Top();
    replacement.OwnsFolder = walk.Depth > 0;
    BeginPlace(base, replacement);
    AppendPath(replacement.Place, walk.Path, walk.Ends[walk.Depth]);
    walk.Close(walk.Depth);
  } else {
    walk.Close(-1);
  }
  return result;
}

// The rights with the group's narrowed to what others may do: safe whatever the group.
uint16_t RightsForAnyGroup(uint16_t rights) {
  const unsigned others = rights & 07u;
  return uint16_t((rights & 0707u) | (rights & (others << 3)));
}

// Creates the temporary file in the folder of the target, named after the process id and a
// serial number so that two editors writing into one folder never meet; creation is exclusive,
// so a file that happens to carry a candidate name is never touched. A file that is to replace
// another is created with that file's rights, never wider ones (the process's file mode mask
// may narrow them until they are set exactly).
// The temporary files' names: "~diagedit<pid>-<serial>.tmp".
constexpr const char* TempNameFormat = "~diagedit%ld-%u.tmp";
constexpr const char* TempNamePrefix = "~diagedit%ld-";

uint16_t CreateTemp(FileReplacement& replacement) {
  static uint16_t serial = 0;
  // The pid is asked once; a process forked later that meets its parent's names moves on to
  // the next serial number.
  static const long pid = long(getpid());
  // Until the temporary file has the older file's group (KeepGroup), its group may do no more
  // than others.
  const mode_t mode = replacement.Replaces ? mode_t(RightsForAnyGroup(replacement.Rights)) : 0666;
  uint16_t result = DosFileExists;
  for (int attempt = 0; attempt < 100 && result == DosFileExists; ++attempt) {
    serial = uint16_t(serial + 1); // wraps at 65,536; uniqueness comes from the pid
    std::snprintf(replacement.Temp, sizeof replacement.Temp, TempNameFormat, pid, unsigned(serial));
    int fd = -1, err = 0;
    if (!FilePlannedFault(FileCallCreate, err)) {
      do {
        fd = openat(replacement.Folder, replacement.Temp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                    mode);
      } while (fd < 0 && errno == EINTR);
      err = errno;
    }
    if (fd < 0) {
      result = SystemFailure(err, err == ENOENT); // ENOENT: the folder went away meanwhile
      continue;
    }
    replacement.File.Fd = fd;
    replacement.File.Position = 0;
    result = DosOk;
  }
  if (result != DosOk) replacement.Temp[0] = 0;
  return result;
}

// Closes the temporary file if it is open and removes it. Where the removal fails (for
// another reason than the file being gone already), LeftBehind names the file by its path for
// the user; the failure that led here stays the one reported (FileSystemError is kept).
void RemoveTemp(FileReplacement& replacement) {
  if (replacement.File.Fd >= 0) {
    close(replacement.File.Fd);
    replacement.File.Fd = -1;
  }
  if (replacement.Temp[0] != 0) {
    int err = 0;
    if (!FilePlannedFault(FileCallRemove, err) &&
        unlinkat(replacement.Folder, replacement.Temp, 0) != 0)
      err = errno;
    if (err != 0 && err != ENOENT) {
      char* left = replacement.LeftBehind;
      left[0] = 0;
      if (!AppendPath(left, replacement.Place, std::strlen(replacement.Place)) ||
          !AppendPath(left, replacement.Temp, std::strlen(replacement.Temp)))
        std::memcpy(left, replacement.Temp, sizeof replacement.Temp); // the name alone
    }
  }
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
  int err = 0;
  if (!FilePlannedFault(FileCallGroup, err))
    given = fchown(replacement.File.Fd, uid_t(-1), gid_t(replacement.Group)) == 0;
  if (!given) replacement.Rights = RightsForAnyGroup(replacement.Rights);
}

} // namespace

uint16_t LookBeneath(int base, const char* path, FileReplacement& replacement) {
  if (path[0] == '/') return FileFailure(FileLeavesFolder, 0);
  uint16_t result = DosOk;
  if (LookAtOnce(base, path, replacement, result)) return result;
  return LookStepwise(base, path, replacement);
}

uint16_t BeginInFolder(FileReplacement& replacement) {
  replacement.FailedStep = FileStepCreate;
  uint16_t result = CreateTemp(replacement);
  if (result != DosOk) {
    ReleaseFolder(replacement);
    return result;
  }
  // The rights exactly as the older file has them; the save fails where they cannot be set.
  if (replacement.Replaces) {
    replacement.FailedStep = FileStepRights;
    KeepGroup(replacement);
    int err = 0;
    if (!FilePlannedFault(FileCallRights, err) &&
        fchmod(replacement.File.Fd, mode_t(replacement.Rights)) != 0)
      err = errno;
    if (err != 0) {
      AbandonInFolder(replacement);
      return FileFailure(err == EPERM || err == EACCES ? uint16_t(DosAccessDenied) : uint16_t(err),
                         err);
    }
  }
  replacement.FailedStep = 0;
  return DosOk;
}

uint16_t FinishInFolder(FileReplacement& replacement) {
  replacement.FailedStep = FileStepCommit;
  uint16_t result =
      SaveFolderCommitsAtEnd && SaveFolder >= 0 ? uint16_t(DosOk) : FileCommit(replacement.File);
  if (result == DosOk) {
    replacement.FailedStep = FileStepClose;
    result = FileClose(replacement.File);
  }
  if (result == DosOk) {
    replacement.FailedStep = FileStepRename;
    int err = 0;
    if (FilePlannedFault(FileCallRename, err) ||
        renameat(replacement.Folder, replacement.Temp, replacement.Folder, replacement.Target) !=
            0) {
      if (err == 0) err = errno;
      result = SystemFailure(err, err == ENOENT);
    } else {
      replacement.Temp[0] = 0;
    }
  }
  if (result != DosOk) {
    AbandonInFolder(replacement);
    return result;
  }
  ReleaseFolder(replacement);
  replacement.FailedStep = 0;
  return DosOk;
}

void AbandonInFolder(FileReplacement& replacement) {
  RemoveTemp(replacement);
  ReleaseFolder(replacement);
}

void FileRemoveTemps(const std::string& folder, long pid) {
  char own[48]; // what CreateTemp's names begin with for that pid
  const int n = std::snprintf(own, sizeof own, TempNamePrefix, pid);
  // Beneath the save folder while one is open, as the names of a batch are.
  const int fd = openat(SaveFolder >= 0 ? SaveFolder : AT_FDCWD,
                        folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return;
  }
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

uint16_t FileReplacePlace(std::string_view name, FilePlace& place) {
  static FileReplacement look; // four paths of 4 KiB: kept off the stack
  uint16_t result = LookAtName(name, look, false);
  struct stat st;
  if (result == DosOk && !FolderStat(look.Folder, st))
    result = FileFailure(FileErrorCode(errno, false), errno);
  if (result == DosOk) {
    place.FolderDevice = uint64_t(st.st_dev);
    place.FolderInode = uint64_t(st.st_ino);
    std::memcpy(place.Name, look.Target, sizeof place.Name);
  }
  ReleaseFolder(look);
  return result;
}
