// File access by name as the DOS file services give it: open for reading, create or truncate,
// read, write, position, size, close, each failure reported as a DOS-style error code.
//
// Names are code page 437 bytes; both "\" and "/" separate folders, so a name typed as
// "..\DIAG" works. A bare name refers to the current folder. Names reach the Linux file system
// as UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum : uint16_t {
  DosOk = 0,
  DosFileNotFound = 2,
  DosPathNotFound = 3,
  DosAccessDenied = 5,
  DosInvalidHandle = 6,
  DosFileExists = 80,
  DosShortRead = 100,  // a read delivered fewer bytes than asked
  DosShortWrite = 101, // a write wrote fewer bytes than asked
};
// Any other failure carries the operating system's error number. Since those numbers and the
// DOS codes share a range (EIO is 5, as is DosAccessDenied), the system's own error behind every
// failure is kept as well, in FileSystemError.

// The system's error number (errno) behind the latest failed call of this file layer, 0 when
// that failure was the layer's own (a short read, a name it cannot say, a file it refuses to
// replace). Set by every failing call; a call that succeeds leaves it alone.
extern int FileSystemError;

// Whether a failure, its code and the system's error behind it, says that the file or a folder
// on its way is not there (DOS codes 2 and 3, from ENOENT or from the layer itself), rather than
// that it is there and could not be had.
bool FileMissing(uint16_t code, int error);

struct DosFile {
  int Fd = -1; // -1 when closed
  // Where the next read or write goes. FileSeek only records it and reads and writes name it
  // (pread, pwrite), which saves the system call per move that an export's 64 moves would cost.
  uint64_t Position = 0;
};

// Opens an existing file for reading.
uint16_t FileOpenRead(std::string_view name, DosFile& file);
// Opens one of the program's data files for reading (the image sets, the glyph file, the
// stroked fonts). Only a regular file is opened: a folder, a FIFO, a device or a socket of that
// name counts as missing (DosFileNotFound) and is never opened, so that start-up cannot hang on
// it or set a device going. Every data file is opened here and nowhere else.
//
// A bare name (small.bit, pieces.bit, bigfont.fon) is looked for in the current folder; only
// where that has no file of the name is the installed copy opened instead, the file of that name
// in InstalledDataFolder(). When that is missing too, the current folder's DosFileNotFound
// stands. A name with a folder part is looked for there alone.
uint16_t FileOpenData(std::string_view name, DosFile& file);
// The folder of the installed data files, ending in "/": "../share/diagedit/" seen from the
// folder that holds the running program, found from the program's own path with every link
// resolved, so that an install moved elsewhere or unpacked anywhere finds its own copies
// ("/usr/bin/diagedit" gives "/usr/share/diagedit/"). "" when there is no such folder (as for
// the editor in its build folder) or the program's path cannot be found. Found once and kept.
// A program that runs from the folder it was built in, and was given that folder in
// CheckoutData, takes the data folder of its checkout instead.
const char* InstalledDataFolder();
// The folder a program is built in and the data folder of its checkout (each ending in "/"),
// set by a program's main before it opens a data file; both nullptr, the default, for none.
// Only the program file that stands in that build folder uses the checkout's data folder: an
// installed or copied one keeps to ../share/diagedit/ beside itself.
struct CheckoutDataFolders {
  const char* BuildFolder = nullptr;
  const char* DataFolder = nullptr;
};
extern CheckoutDataFolders CheckoutData;
// For tests: a folder (ending in "/") used instead of the one found from the program's path.
extern const char* DataFolderOverride;
// Creates a file for writing, truncating one of that name to length 0.
uint16_t FileCreate(std::string_view name, DosFile& file);
// Creates a file for writing that must not exist yet (DosFileExists otherwise).
uint16_t FileCreateNew(std::string_view name, DosFile& file);
// Reads up to count bytes; got receives how many arrived. DosShortRead when fewer than count.
uint16_t FileRead(DosFile& file, void* buffer, uint32_t count, uint32_t& got);
// Writes count bytes; DosShortWrite when fewer were written (a full disk, for one).
uint16_t FileWrite(DosFile& file, const void* buffer, uint32_t count);
// Moves to a byte position; positions behind the end are allowed.
uint16_t FileSeek(DosFile& file, uint32_t position);
// The length of the file in bytes.
uint16_t FileSize(DosFile& file, uint32_t& size);
// Writes the file's data through to the disk (DOS "commit file").
uint16_t FileCommit(DosFile& file);
// Closes the file; a failure of the close itself is reported.
uint16_t FileClose(DosFile& file);
// Deletes a file by name.
uint16_t FileErase(std::string_view name);
// Gives a file a new name, replacing a file of that name.
uint16_t FileRename(std::string_view from, std::string_view to);

// The file layer's own codes, above every system error number.
enum : uint16_t {
  FileNotRegular = 1000,   // the name is a folder, a device, a FIFO or a socket
  FileReadOnly = 1001,     // nobody may write the file, or this process may not
  FileUnsafeLink = 1002,   // a link in a shared sticky folder, of another user: not followed
  FileLeavesFolder = 1003, // beneath a save folder: the name leads out of it through a link
};
// The code of a failed look at a name or of a failed creation, for the system's error number:
// the DOS codes the callers test for, or the number itself. folderMissing tells a missing file
// (DosFileNotFound) from a missing folder (DosPathNotFound) for ENOENT.
uint16_t FileErrorCode(int err, bool folderMissing);

// Replacing a file in one step, for saving. The new contents go to a temporary file created
// beside the file of the name; only when they are complete and committed does the temporary
// file take that name, by a rename that replaces the older file at once. Until then, and after
// any failure, an older file of the name stays exactly as it was.
//
// What the name may be:
// - missing: the file is created (with the rights of any new file);
// - a regular file that this process may write: it is replaced, and the new file gets its
//   access rights (read, write and run for owner, group and others) from the moment it is
//   created; its other links, if it has several, keep the older contents;
// - a symbolic link: it is followed, through further links, and what it points to is treated
//   as the name itself, in its own folder; the link stays as it is. A link that points to
//   nothing creates the file it names, where that file's folder exists;
// - anything else (a folder, a device, a FIFO, a socket) or a read-only file is never touched:
//   FileNotRegular or FileReadOnly. So is a name that cannot be looked at (a failure other than
//   "does not exist").
// While a save folder is open (folder_files.h), the name is looked up beneath it instead, and
// no link leads out of it. Either way the file's folder is held open by descriptor from the
// look to the rename (folder_files.h).
enum : uint8_t {
  FileStepLook = 1, // looking at the file of the name and following links
  FileStepCreate,   // creating the temporary file
  FileStepRights,   // giving the temporary file the older file's rights
  FileStepWrite,    // the caller's writes to the temporary file
  FileStepCommit,   // writing its data through to the disk
  FileStepClose,    // closing it
  FileStepRename,   // giving it the name
};
constexpr int FilePathLimit = 4096; // bytes of a Linux path, with its terminating 0
struct FileReplacement {
  DosFile File;               // the temporary file, open for writing after FileBeginReplace
  int Folder = -1;            // the folder of the file replaced or created, while replacing
  bool OwnsFolder = false;    // Folder was opened for this replacement and is closed after it
  char Target[FilePathLimit]; // that file's name in Folder, links followed
  char Temp[FilePathLimit];   // the temporary file's name in Folder
  bool Replaces = false;      // a file of the name exists and is replaced
  uint16_t Rights = 0;        // the older file's access rights, 0777 at most
  uint32_t Group = 0;         // the older file's group
  uint8_t FailedStep = 0;     // the step of the latest failure, 0 while none
  int SystemError = 0;        // the system's error number behind that failure (FileSystemError)
  // The path of Folder as the look reached it, ending in "/" ("" for the current folder); for
  // a name beneath a save folder, that folder's path and the way beneath it.
  char Place[FilePathLimit];
  // After a failure: the temporary file that could not be removed either, by its path (Place
  // and Temp), for the user to remove; "" when nothing was left behind.
  char LeftBehind[FilePathLimit];
};
// Looks at the file of the name and creates the temporary file. On failure nothing is left
// behind (unless its removal failed too: LeftBehind) and FailedStep tells which step failed.
uint16_t FileBeginReplace(std::string_view name, FileReplacement& replacement);
// Commits and closes the temporary file and gives it the name. On failure the temporary file
// is removed (where that fails too, LeftBehind names it) and an older file of the name stays
// as it was.
uint16_t FileFinishReplace(FileReplacement& replacement);
// Gives up: closes and removes the temporary file (LeftBehind names it where that fails).
void FileAbandonReplace(FileReplacement& replacement);
// Removes the temporary files that process pid left in folder (a Linux path ending in "/", or ""
// for the current folder; beneath the save folder while one is open) when it ended before
// finishing or abandoning its replacements.
void FileRemoveTemps(const std::string& folder, long pid);

// How often the file services were asked to move and to read, and how many bytes the reads
// delivered, since the start of the program; tests watch them.
struct FileTally {
  uint64_t Seeks = 0;
  uint64_t Reads = 0;
  uint64_t BytesRead = 0;
};
extern FileTally FileCalls;

// Fault injection for tests: after WriteBudget more bytes, writes fail as on a full disk
// (negative means no limit): the write that crosses the budget stores what still fits and
// reports DosShortWrite, as does every later one.
//
// PlanFileFault makes the next call of one kind fail once with a system error, as the system
// would have failed it: the code returned is the one that error gives there (a close failing
// with ENOSPC releases the file and reports DosShortWrite, as a deferred write error shows
// itself; a look failing with EIO is not taken for "no such file"). Several planned faults are
// met one after the other, in the order planned: a failed write, then a failed removal of the
// temporary file that the write leaves.
enum : uint8_t {
  FileCallNone,
  FileCallOpen,   // an open for reading (FileOpenRead, FileOpenData), with its look at the name
  FileCallRead,   // FileRead
  FileCallLook,   // the look at a file to be replaced
  FileCallCreate, // the creation of a file (FileCreate, FileCreateNew, a temporary file)
  FileCallRights, // giving a temporary file the older file's access rights
  FileCallGroup,  // giving a temporary file the older file's group (refused: its rights narrow)
  FileCallWrite,  // FileWrite
  FileCallCommit, // FileCommit
  FileCallClose,  // FileClose
  FileCallRename, // FileRename, and the rename that finishes a replacement
  FileCallRemove, // FileErase, and the removal of a temporary file given up
};
struct PlannedFileFault {
  uint8_t Call = FileCallNone;
  int Error = 0;
};
constexpr int FileFaultLimit = 4;
struct FileFaultPlan {
  int64_t WriteBudget = -1;
  PlannedFileFault Planned[FileFaultLimit]; // the faults not met yet, the next one first
  int Count = 0;
};
extern FileFaultPlan FileFaults;
// Plans the failure of the next call of that kind with the system error, after those planned
// before it (FileCallNone plans nothing).
void PlanFileFault(uint8_t call, int error);
// How many planned faults have not been met yet.
int PlannedFileFaults();
