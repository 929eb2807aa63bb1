#pragma once
// The advance posting list: the receiving list's descriptor with the total
// to four places and no "Print Short". Its Post is the receiving list's
// one posting transaction (receiving/rrposting.h). Registered, opened by
// nothing in the program; its kind is set through SummaryCode.

#include "receiving/frmRRHeader.h"

class frmAdvanceRRHeader : public frmRRHeader {
    Q_OBJECT
public:
    frmAdvanceRRHeader() : frmRRHeader(true) {}
};
