// Saving through folder descriptors. Every replacement (see FileBeginReplace) works in the folder
// of its file held open: the temporary file is created, given its rights, committed and renamed
// there, or removed, by descriptor, so that a folder moved or replaced while a file is written
// still receives that file complete, and nothing stays behind anywhere else.
//
// The same rules decide what a name may stand for, whether it is found by path (a single save,
// which follows symbolic links wherever they lead) or beneath a save folder (a batch):
// - a symbolic link in a shared folder (writable by everyone, sticky, as /tmp) that belongs to
//   neither this user nor the folder's owner is not followed (FileUnsafeLink), as the system
//   itself refuses such links where it is set to protect them;
// - beneath a save folder, a name is looked up one folder at a time without the system following
//   any link; a link is followed only while it stays inside the save folder: an absolute link,
//   or a ".." that would climb above the save folder, is refused (FileLeavesFolder). Links inside
//   the folder to files or folders inside it are followed, as a single save follows them.
#pragma once
#include "platform/files/dos_files.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

// The folder that FileBeginReplace resolves names beneath, while one is open; -1 when none is,
// and names are paths as usual.
extern int SaveFolder;

// Opens the folder of that path (UTF-8; links in it are followed, it is the user's own) as the
// save folder. With makeLast, a missing last folder of the path is made first (only the last:
// one whose parent is missing stays missing). False with the system's error number in code
// (ENOTDIR for something other than a folder).
bool OpenSaveFolder(const char* path, bool makeLast, int& code);
// Closes the save folder; names are paths again.
void CloseSaveFolder();

// Many files at once: while SaveFolderCommitsAtEnd is set (by a batch, after it opened the save
// folder), the replacements beneath the save folder are not committed one by one. Each file
// still takes its name only when it is complete, so that nobody ever sees part of one; they are
// written through to the disk together by CommitSaveFolder. Closing the save folder clears it.
extern bool SaveFolderCommitsAtEnd;
// Writes every file written beneath the save folder through to the disk: its file system's, and
// that of every folder named (paths beneath the save folder, ending in "/" or "" for the save
// folder itself) that lies on another. DosOk, or the failure's code with the system's error
// number in error.
uint16_t CommitSaveFolder(const std::vector<std::string>& folders, int& error);

// Where a save under a name would write: the folder's identity and the file's name in it, with
// links followed as FileBeginReplace follows them. Two names with the same place are one file.
struct FilePlace {
  uint64_t FolderDevice = 0;
  uint64_t FolderInode = 0;
  char Name[FilePathLimit] = {};
};
uint16_t FileReplacePlace(std::string_view name, FilePlace& place);

// For tests: looks beneath the save folder one step at a time even where openat2 could take
// the whole folder part at once, so that both ways are tested alike.
extern bool StepwiseLookOnly;
