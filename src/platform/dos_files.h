// File access by name as the DOS file services give it: open for reading, create or truncate,
// read, write, position, size, close, each failure reported as a DOS-style error code.
//
// Names are code page 437 bytes; both "\" and "/" separate folders, so a name typed as
// "..\DIAG" works. A bare name refers to the current folder. Names reach the Linux file system
// as UTF-8.
#pragma once
#include <cstdint>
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
// Any other failure carries the operating system's error number.

struct DosFile {
  int Fd = -1; // -1 when closed
  // Where the next read or write goes. FileSeek only records it and reads and writes name it
  // (pread, pwrite), which saves the system call per move that an export's 64 moves would cost.
  uint64_t Position = 0;
  // Whether the file is read from the file layer's kept mapping of it (false: through system
  // calls alone).
  bool Mapped = false;
};

// Opens an existing file for reading. A regular file of up to FileMapLimit bytes is read from a
// read-only shared mapping of it, which the file layer keeps after the close for the next open
// of the same unchanged file, so that reading it takes no system call at all. The mapping shows
// the file as it is, also what another program writes into it meanwhile. Should another
// program cut the file short while it is open, it reads as ending where it now ends (bytes of
// its last page behind that end read as 0).
enum : uint32_t { FileMapLimit = 1u << 20 };
uint16_t FileOpenRead(std::string_view name, DosFile& file);
// Opens one of the program's data files (small.bit, pieces.bit, bigfont.fon) for reading by its
// bare name, from the current folder. Only where the current folder has no file of that name
// (DosFileNotFound) is the installed copy opened instead, the file of that name in
// InstalledDataFolder(); when that is missing too, the current folder's DosFileNotFound stands.
// A name with a folder part is opened as FileOpenRead opens it.
uint16_t FileOpenData(std::string_view name, DosFile& file);
// The folder of the installed data files: "../share/diagedit/" seen from the folder that holds
// the running program, found from the program's own path with every link resolved, so that an
// install moved elsewhere or unpacked anywhere finds its own copies. "" when the program's path
// cannot be found. Found once and kept.
const char* InstalledDataFolder();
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

// File attributes as far as they matter here.
enum : uint8_t { DosAttrReadOnly = 0x01, DosAttrDirectory = 0x10 };
// The attributes of an existing file (DOS "get file attributes"); DosFileNotFound when there is
// none. Read-only means nobody may write the file, or this process may not. Where rights is
// given it receives the file's access rights (who may read, write and run it, 07777 at most).
uint16_t FileGetAttributes(std::string_view name, uint8_t& attributes, uint16_t* rights = nullptr);
// Gives an open file access rights as FileGetAttributes reports them, so that a file written
// to replace another keeps who may read and write it.
uint16_t FileSetRights(DosFile& file, uint16_t rights);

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
// reports DosShortWrite, as does every later one. FailNextClose makes the next close release
// the file and report DosShortWrite, the way a deferred write error shows itself at close.
struct FileFaultPlan {
  int64_t WriteBudget = -1;
  bool FailNextClose = false;
};
extern FileFaultPlan FileFaults;
