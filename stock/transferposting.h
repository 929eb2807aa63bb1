#pragma once
// The posting of a pending transfer, as the transfer list calls it: true
// when the document was posted (the list then reloads). Until the posting
// is built this does nothing and returns false; tests put their own in its
// place to see the record number handed over.

#include <QtGlobal>
#include <functional>

namespace stock {

inline std::function<bool(qint32 recordNumber)> PostTransfer = [](qint32) { return false; };

}  // namespace stock
