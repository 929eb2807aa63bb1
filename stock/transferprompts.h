#pragma once
// The transfer list's side of a posting (stock/transferpost.h): what it
// asks, shows and prints around the posting itself. PostTransfer is what
// the list's Post calls; tests may put their own in its place to see the
// record number handed over.
//
//   if (stock::PostTransfer(record, [&] { printMris(list); }))
//       modInventory::ReloadHeaderList = true;

#include "platform/db/db.h"

#include <functional>

namespace stock {

// The refusal of a document without lines, the confirmation, the
// conversion question, the posting, its refusal or the error's text, the
// success of the conversions and the MRIS question (Yes: `printMris`).
// True when this call posted the document.
bool PostTransferDocument(inv::Db &db, qint32 recordNumber, const std::function<void()> &printMris);

// The list's Post: PostTransferDocument on the shared connection.
extern std::function<bool(qint32 recordNumber, const std::function<void()> &printMris)> PostTransfer;

}  // namespace stock
