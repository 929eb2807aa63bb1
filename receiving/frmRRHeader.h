#pragma once
// The unposted receiving reports ("PU") or returns (any other SummaryCode)
// of the user's locations: one screen in two roles. Post runs the one
// posting transaction (receiving/rrposting.h), Delete refuses a document
// posted meanwhile. The pending totals stay fast beside many posted
// documents through a partial index on the pending headers.
//
// "&Print" opens RRFormNew.rpt, or RRFormNew_Short.rpt when "Print &Short"
// is ticked, for a receipt, and rptReturnByDocument.rpt (document number,
// supplier) for a return.
//
// "&Post" shows, in this order (receiving/postingprompts.h): "already
// posted" when the document was posted meanwhile, else the confirmation;
// then the posting's refusal or error text, if any. The list is reloaded
// then, before what follows a posted receipt, so that the report viewer
// the print question opens stays in front. After a posted receipt: the
// conversion question (each conversion into a transfer code in its own
// transaction, a failure shown and left pending), the kit question (the
// kits broken down in one transaction), then the print question.

#include "app/documentlist.h"

class frmRRHeader : public DocumentList {
    Q_OBJECT
    Q_PROPERTY(QString SummaryCode READ summaryCode WRITE setSummaryCode)
public:
    frmRRHeader();
    QString summaryCode() const { return code; }
    void setSummaryCode(const QString &c) { code = c; }
    bool receipts() const { return code == QLatin1String("PU"); }
    // The pending documents of the kind at the user's locations that have
    // lines; the totals add up the pending documents' lines only.
    // `totalDecimals`: the places of the Total Cost column.
    static ListStatement pendingList(const QString &code, const QString &user, int totalDecimals = 5);

protected:
    // The advance posting list: the same list with Total Cost to four
    // places and no "Print Short".
    explicit frmRRHeader(bool advance);
    void Load() override;

private:
    QString code;
};
