// The keyboard walk (common/keywalk.h) through the screens of the menu
// "&Reports" up to its "Inventory Report": the stock card, the master
// lists, the ledgers, for order, the issuances, the price lists and the
// expiring items.

#include "common/keywalk.h"
#include "common/signedin.h"
#include "common/testmain.h"

class TestKeyWalkReports : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { signedin::signOut(); }

    void walk_data() { keywalk::addWalkRows({"mnuReports"}, {}, "mnuInventoryReport"); }
    void walk() { keywalk::walkRow(); }
};

INV_TEST_MAIN(TestKeyWalkReports)
#include "tst_keywalkreports.moc"
