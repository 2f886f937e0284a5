// Fuzz target for the names of a batch, looked up beneath its output folder: any bytes (after a
// first byte that picks openat2 or the stepwise walk) as a name in a folder full of symbolic
// links, in and out, to folders and files, absolute, dangling and looping. Whatever the name,
// the place it leads to is one of the folders inside, a replacement begun there and given up
// leaves nothing behind, and nothing outside is ever touched.
#include "platform/files/folder_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Tree {
  std::string Root;
  uint64_t Device = 0;
  uint64_t Inside[2] = {}; // out and out/sub
};

void Link(const std::string& target, const std::string& name) {
  if (symlink(target.c_str(), name.c_str()) != 0) abort();
}

uint64_t InodeOf(const std::string& path, uint64_t& device) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) abort();
  device = uint64_t(st.st_dev);
  return uint64_t(st.st_ino);
}

int Entries(const std::string& folder) {
  DIR* d = opendir(folder.c_str());
  if (d == nullptr) abort();
  int n = 0;
  while (dirent* e = readdir(d))
    n += std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 ? 1 : 0;
  closedir(d);
  return n;
}

Tree MadeTree;

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) {
  remove(path);
  return 0;
}

// The folder goes when the fuzzer ends.
void RemoveTree() {
  CloseSaveFolder();
  nftw(MadeTree.Root.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

const Tree& Made() {
  Tree& tree = MadeTree;
  if (!tree.Root.empty()) return tree;
  char root[] = "/tmp/fuzz_batch_names_XXXXXX";
  if (mkdtemp(root) == nullptr) abort();
  tree.Root = root;
  const std::string out = tree.Root + "/out";
  mkdir(out.c_str(), 0755);
  mkdir((out + "/sub").c_str(), 0755);
  mkdir((tree.Root + "/outside").c_str(), 0755);
  close(open((tree.Root + "/outside/victim.pcx").c_str(), O_CREAT | O_WRONLY, 0644));
  close(open((out + "/a.pcx").c_str(), O_CREAT | O_WRONLY, 0644));
  Link("../outside", out + "/link");
  Link("../outside/victim.pcx", out + "/evil.pcx");
  Link("../outside/fresh.pcx", out + "/dangling.pcx");
  Link(tree.Root + "/outside", out + "/abs");
  Link("a.pcx", out + "/in.pcx");
  Link("sub", out + "/lsub");
  Link("..", out + "/sub/up");
  Link("../..", out + "/sub/upup");
  Link("loop", out + "/loop");
  Link("/", out + "/slash");
  tree.Inside[0] = InodeOf(out, tree.Device);
  tree.Inside[1] = InodeOf(out + "/sub", tree.Device);
  int code = 0;
  if (!OpenSaveFolder(out.c_str(), false, code)) abort();
  atexit(RemoveTree);
  return tree;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Tree& tree = Made();
  if (size == 0 || size > 300) return 0;
  StepwiseLookOnly = (data[0] & 1) != 0;
  const std::string_view name(reinterpret_cast<const char*>(data + 1), size - 1);
  static FilePlace place;
  if (FileReplacePlace(name, place) == DosOk) {
    if (place.FolderDevice != tree.Device ||
        (place.FolderInode != tree.Inside[0] && place.FolderInode != tree.Inside[1]))
      abort();
    if (place.Name[0] == 0 || std::strchr(place.Name, '/') != nullptr) abort();
  }
  static FileReplacement replacement;
  if (FileBeginReplace(name, replacement) == DosOk) {
    struct stat st;
    if (fstatat(replacement.Folder, "", &st, AT_EMPTY_PATH) != 0 ||
        uint64_t(st.st_dev) != tree.Device ||
        (uint64_t(st.st_ino) != tree.Inside[0] && uint64_t(st.st_ino) != tree.Inside[1]))
      abort();
    FileAbandonReplace(replacement);
  }
  if (replacement.File.Fd >= 0 || replacement.Folder >= 0) abort();
  if (Entries(tree.Root + "/outside") != 1 || Entries(tree.Root + "/out") != 10 ||
      Entries(tree.Root + "/out/sub") != 2)
    abort();
  return 0;
}
