#pragma once
// The advance posting list: the receiving list's descriptor with the total
// to four places and no "Print Short". Its Post is the receiving list's
// one posting transaction (receiving/rrposting.h), with the card lines
// dated by the document's transaction date (PostingContext::CardDating),
// and the balances moved only where no count is dated after it.
// Registered, opened by nothing in the program; its kind is set through
// SummaryCode before it is shown.

#include "receiving/frmRRHeader.h"

class frmAdvanceRRHeader : public frmRRHeader {
    Q_OBJECT
public:
    frmAdvanceRRHeader() : frmRRHeader(true) {}
};
