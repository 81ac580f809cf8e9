#pragma once

// A file layer for tests that cut the program short where a power cut or a full disk would: set
// by $LORVANE_TEST_VFS, it lies over the engine's own (unix) layer and counts the writes to the
// file named (a company file's name, or the same with "-wal" for its log), then at the k-th one
//   "kill:<k>:<name>"  ends the process at once, as a power cut does, before that write;
//   "full:<k>:<name>"  answers "disk full" from that write on to every write that would take
//                      new space for the company file or its log, and to the stamp's, as a disk
//                      with no space left does (a page written over one the file has goes in).
// A k of 0 only counts. Nothing of it is registered where the variable is not set.
namespace db {

// Registers the layer as the engine's default when $LORVANE_TEST_VFS asks for it (once).
void installTestVfsIfAsked();
// The writes counted so far.
long long testVfsWriteCount();
// Whether the test layer now answers "disk full".
bool testDiskIsFull();

} // namespace db
