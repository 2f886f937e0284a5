// File identities from the file system's own record of a file (one stat call) and the clock;
// for a data file, where the current folder has none, that of the installed copy.
#include "platform/files/file_identity.h"

#include "platform/files/dos_files.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <time.h>

bool FileIdentityOf(const char* name, FileIdentity& identity) {
  struct stat st;
  if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  identity.Device = uint64_t(st.st_dev);
  identity.Inode = uint64_t(st.st_ino);
  identity.Size = uint64_t(st.st_size);
  identity.WrittenSeconds = int64_t(st.st_mtim.tv_sec);
  identity.WrittenNanoseconds = int64_t(st.st_mtim.tv_nsec);
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  identity.Settled = int64_t(now.tv_sec) - identity.WrittenSeconds >= 2;
  return true;
}

bool DataFileIdentityOf(const char* name, FileIdentity& identity) {
  if (FileIdentityOf(name, identity)) return true;
  if (std::strpbrk(name, "/\\") != nullptr) return false;
  const char* folder = InstalledDataFolder();
  if (*folder == 0) return false;
  char path[PATH_MAX];
  const int length = std::snprintf(path, sizeof path, "%s%s", folder, name);
  if (length < 0 || size_t(length) >= sizeof path) return false;
  return FileIdentityOf(path, identity);
}

bool SameSettledFile(const FileIdentity& a, const FileIdentity& b) {
  return a.Settled && b.Settled && a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size &&
         a.WrittenSeconds == b.WrittenSeconds && a.WrittenNanoseconds == b.WrittenNanoseconds;
}
