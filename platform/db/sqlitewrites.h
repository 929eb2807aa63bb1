#pragma once
// SQLite's file layer on Unix writes at most 128 KiB - 1 bytes in one system
// call and takes a write that then moves nothing for a full disk
// (SQLITE_FULL, "database or disk is full"), so one write of 128 KiB or more
// fails whatever the free space. SQLite itself writes a page at a time, with
// one exception: a statement journal kept in memory
// (SQLITE_CONFIG_STMTJRNL_SPILL) is written out to its temporary file in one
// write when it outgrows that size. Any size above 128 KiB therefore made
// every statement whose journal outgrew it fail.
//
// wholeWritesVfs() registers, once, as the default of the process, a file
// layer that hands each write of more than 64 KiB to the system's layer in
// pieces, and passes everything else through unchanged. It must run before
// the first connection is opened (connections keep the layer they opened
// with). False when SQLite refused it; the system's layer then stays.
//
//   sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 16 << 20);   // before any open
//   inv::wholeWritesVfs();

namespace inv {

bool wholeWritesVfs();

}  // namespace inv
