#pragma once
// The receiving list's side of a posting (receiving/rrposting.h): what it
// asks, shows and prints around the posting itself.
//
//   if (receiving::PostDocument(db, record, context) && receipts)
//       receiving::afterPostedReceipt(db, record, documentNo);

#include "receiving/rrposting.h"

namespace receiving {

// The status pre-check ("The selected RR has already been posted.",
// "Message"), the confirmation, the posting, its refusal or the error's
// text. True when this call posted the document.
bool PostDocument(inv::Db &db, qint32 recordNumber, const PostingContext &context);

// After "Do you want to directly convert the delivery into pieces?": every
// pending conversion of the report, each on its own (a failure shows its
// text); "Items transferred successfully!" ("MESSAGE") when all went through.
void ConvertTransferItems(inv::Db &db, qint32 recordNumber);

// The report's pending kits broken down; false (its text shown) on failure.
bool SaveKit(inv::Db &db, qint32 recordNumber);

// The work after a posted receipt: conversions, kit question, user log and
// print question, as the list runs them once it has listed its documents
// again (the posting asked for that): it reloads nothing itself, so a
// viewer opened by the print stays in front.
void afterPostedReceipt(inv::Db &db, qint32 recordNumber, const QString &documentNo);

}  // namespace receiving
