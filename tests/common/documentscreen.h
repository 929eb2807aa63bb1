#pragma once
// The test screen of the document designs: a list over a scratch document
// table and its entry dialog with a five-column line grid (a code with a
// lookup button, a locked description, a whole quantity, a decimal price,
// remarks of at most 20 characters).
//
//   documentscreen::createTables(modInventory::Conn());
//   DocumentList list(documentscreen::listSpec());
//   DocumentEntry entry(documentscreen::entrySpec());

#include "app/documententry.h"
#include "app/documentlist.h"

namespace documentscreen {

// tbTestDocHeader (RecordNumber, DocNumber, Remarks, Status) and
// tbTestDocLines (RecordNumber, LineNo, ItemCode, Description, Qty, Price, Remarks).
void createTables(inv::Db &db);
// A trigger that refuses `statement` ("DELETE", "INSERT") on the lines
// table, with the text "lines refused"; INSERT refuses only the item code
// "BAD". dropRefusal removes it.
void refuseLines(inv::Db &db, const QString &statement);
void dropRefusal(inv::Db &db, const QString &statement);
void addDocument(inv::Db &db, int recordNumber, const QString &docNumber, const QString &status, int lines);

// `edited` (when given) is called by "&Edit" with the current record number.
DocumentListSpec listSpec(std::function<void(qint32)> edited = {});
DocumentEntrySpec entrySpec();

}  // namespace documentscreen
