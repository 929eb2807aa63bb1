// The keyboard walk (common/keywalk.h) through every screen of the menus
// "&Transaction Entry" and "&Maintenance": the entries, the code tables,
// the product tables and the settings (and any screen of "&Window").

#include "common/keywalk.h"
#include "common/signedin.h"
#include "common/testmain.h"

class TestKeyWalkEntries : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { signedin::signOut(); }

    void walk_data() { keywalk::addWalkRows({"mnuTransaction", "mnuMaintenance", "mnuWindow"}); }
    void walk() { keywalk::walkRow(); }
};

INV_TEST_MAIN(TestKeyWalkEntries)
#include "tst_keywalkentries.moc"
