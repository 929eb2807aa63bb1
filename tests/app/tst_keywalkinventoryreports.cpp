// The keyboard walk (common/keywalk.h) through the screens of the menu
// "&Reports" from its "Inventory Report" on: sales, the printed
// documents, the physical count, the purchase and receiving reports, the
// moving items and the monitoring reports.

#include "common/keywalk.h"
#include "common/signedin.h"
#include "common/testmain.h"

class TestKeyWalkInventoryReports : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { signedin::signOut(); }

    void walk_data() { keywalk::addWalkRows({"mnuReports"}, "mnuInventoryReport"); }
    void walk() { keywalk::walkRow(); }
};

INV_TEST_MAIN(TestKeyWalkInventoryReports)
#include "tst_keywalkinventoryreports.moc"
