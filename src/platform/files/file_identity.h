// Telling whether a file is still the one read before: its identity is the file system object
// (device and inode), its length and the time it was last written. Readers that keep tables
// built from a data file compare identities instead of reading the file again.
//
// File times are kept in coarse steps (a few milliseconds on Linux), so a file rewritten with
// the same length just after it was read can show the same identity. An identity therefore
// says whether it is settled: last written at least two seconds before it was taken. Only a
// settled identity may stand for the file's content.
#pragma once
#include <cstdint>

struct FileIdentity {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  uint64_t Size = 0;
  int64_t WrittenSeconds = 0;
  int64_t WrittenNanoseconds = 0;
  bool Settled = false;
};

// The identity of the regular file of that name (a plain ASCII name, such as "pieces.bit", in
// the current folder or with a folder part). False when there is no such regular file.
bool FileIdentityOf(const char* name, FileIdentity& identity);

// The identity of the data file that FileOpenData opens under that name: the regular file of
// that name in the current folder or, where there is none and the name is bare, the installed
// copy. False when neither is there.
bool DataFileIdentityOf(const char* name, FileIdentity& identity);

// True when both identities are settled and name the same unchanged file.
bool SameSettledFile(const FileIdentity& a, const FileIdentity& b);
