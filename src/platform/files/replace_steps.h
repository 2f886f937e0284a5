// The file layer's own meeting point, for dos_files.cpp and folder_files.cpp alone: the
// rules and steps of a replacement that the folder side carries out for the name side (the
// look beneath a save folder, the temporary file's creation, finish and removal), and the
// failure and planned-fault helpers that both sides report through. Nothing outside
// src/platform/files includes it.
#pragma once
#include <cstdint>
#include <string_view>
#include <sys/stat.h>

struct FileReplacement; // dos_files.h

// The save folder while one is open (OpenSaveFolder), else -1.
int OpenedSaveFolder();
// The path the save folder was opened by, ending in "/" ("" for the current folder or when
// none is open), the start of the paths of files beneath it.
const char* SaveFolderPath();

// A failure: code for the caller, the system's error err (0 for a failure of the layer's own)
// kept in FileSystemError for the messages.
uint16_t FileFailure(uint16_t code, int err);
// True, once, where the next planned fault (PlanFileFault) is for this kind of call; err is
// then its error.
bool FilePlannedFault(uint8_t call, int& err);

// The folder's record (that of the save folder as it was opened). False when it cannot be had.
bool FolderStat(int folder, struct stat& st);
// Whether a link (looked at without following it) in a folder may be followed.
bool MayFollowLink(const struct stat& folder, const struct stat& link);
// Judges what stands under name in folder (looked at without following a link, into st, not
// itself a link): records it in replacement as the file replaced, or says why it must not be.
uint16_t JudgeReplaced(int folder, const char* name, const struct stat& st,
                       FileReplacement& replacement);
// Where the name leads, by path or beneath the save folder, into replacement (Folder, Place,
// Target and what is there); the folder stays open on success. Only a look for a save takes
// the planned fault (FileCallLook).
uint16_t LookAtName(std::string_view name, FileReplacement& replacement, bool forSave);
// Resolves a relative path beneath base into replacement (Folder, Place, Target and what is
// there).
uint16_t LookBeneath(int base, const char* path, FileReplacement& replacement);
// Creates the temporary file in replacement.Folder and gives it the older file's rights.
uint16_t BeginInFolder(FileReplacement& replacement);
// Commits, closes and renames the temporary file to the target in replacement.Folder.
uint16_t FinishInFolder(FileReplacement& replacement);
// Closes and removes the temporary file, and releases the folder.
void AbandonInFolder(FileReplacement& replacement);
// Releases the folder of a replacement (when this replacement opened it).
void ReleaseFolder(FileReplacement& replacement);
