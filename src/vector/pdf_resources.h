// A repair of the PDF that cairo writes: cairo names a form XObject in the /XObject dictionary
// of a page or form once for every time the content paints it, so that a form painted twice
// stands there twice under one key, which makes the dictionary malformed (qpdf --check warns).
// The repeated entries are overwritten with spaces: no byte moves, and the cross-reference table
// stays right.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Blanks the second and later entries of every name in the /XObject and /Pattern dictionaries
// of the objects the cross-reference table lists, in their dictionaries only (never in a
// stream's data). A file it cannot follow stays as it is. Returns how many entries it blanked.
int BlankRepeatedResources(std::vector<uint8_t>& pdf);
// The same over size bytes at data.
int BlankRepeatedResources(uint8_t* data, size_t size);
// The same in the open file fd (read and written in place), a window at a time, so that a file
// of any size takes the memory of its largest dictionary.
int BlankRepeatedResourcesInFile(int fd);
