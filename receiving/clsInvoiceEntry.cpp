/*
 * Gives a new record's four dates one shared start value, as a default-built QDateTime is invalid.
 */
#include "receiving/clsInvoiceEntry.h"

#include "app/modInventory.h"

clsInvoiceEntry::clsInvoiceEntry()
    : InvoiceDate(modInventory::zeroDate()), DueDate(modInventory::zeroDate()), DateReceived(modInventory::zeroDate()),
      DatePosted(modInventory::zeroDate())
{
}
