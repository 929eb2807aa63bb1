// The pick lists on both engines: the eight kinds of frmLookup and the
// product search, the exact-match protocol, bound search texts, keys.

#include "app/frmItemLookup.h"
#include "app/frmLookup.h"
#include "app/modInventory.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"

#include <QLineEdit>
#include <QPushButton>

using namespace inv;

namespace {

// Tests the dialogs frmLookup and frmItemLookup against a small seeded database. Some tests set
// the search fields and call ensureLoaded(), which searches without showing the dialog; others
// call the static Pick(), which shows it only when the search does not end in exactly one row.
// Since Pick() returns only after the dialog has closed, the steps for an open dialog are
// registered with testmodal::whenShown() beforehand. The dialogs are shared by name and keep their
// fields between uses, so a test sets what it depends on and closes what it loaded.
// modInventory::LookupResult is shared as well.
void insert(Db &db, const QString &table, const QString &columns, const QList<QVariantList> &rows)
{
    // Builds one placeholder per column by counting commas: "TermsID, Terms, Status" has two, so
    // "?, " is repeated three times and the last two characters are cut, leaving "?, ?, ?". The
    // values are bound, so a name such as "St. John's Medical" needs no quoting.
    const QString marks = QStringLiteral("?, ").repeated(columns.count(QLatin1Char(',')) + 1).chopped(2);
    for (const QVariantList &r : rows)
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks), r);
}

// A QVariant without a value stands for NULL in the seed rows. It is kept apart from the empty
// text, and requisitions R4 and R5 have one of each.
const QVariant Null;

// The rows are chosen in pairs that only a correct search tells apart, and the expected lists in
// the tests depend on them. Adding an active row can change the result of several cases.
void seed(Db &db)
{
    // "100% PURE LABS" stands beside "100 GOODS", and "Q_R SUPPLY" beside "QAR TRADING": if a
    // typed percent sign or underscore worked as a wildcard, both of a pair would be found.
    // Supplier 0002 has no status and still counts as active; only "I" leaves 0007 out.
    insert(db, QStringLiteral("tbInvSupplier"), QStringLiteral("SupplierID, SupplierName, Status"),
           {{"0001", "ZENITH PHARMA", "A"}, {"0002", "St. John's Medical", Null}, {"0003", "100% PURE LABS", "A"},
            {"0004", "100 GOODS", "A"}, {"0005", "Q_R SUPPLY", "A"}, {"0006", "QAR TRADING", "A"},
            {"0007", "ARCHIVED CORP", "I"}});
    insert(db, QStringLiteral("tbInvTerms"), QStringLiteral("TermsID, Terms, Status"),
           {{3, "30 DAYS", "A"}, {4, "CASH", Null}, {6, "60 DAYS", "I"}});
    // TIN begins with the same letter as TABLET and TUBE but is inactive, so a search for "t" has
    // to give two rows, not three.
    insert(db, QStringLiteral("tbInvUnitOfMeasure"), QStringLiteral("UnitOfMeasureID, UnitOfMeasure, Status"),
           {{1, "TABLET", "A"}, {2, "CAPSULE", "A"}, {3, "TUBE", "A"}, {4, "TIN", "I"}});
    insert(db, QStringLiteral("tbInvGroupType"), QStringLiteral("GroupCode, GroupDescription, Status"),
           {{10, "DRUGS", "A"}, {11, "SUPPLIES", Null}});
    insert(db, QStringLiteral("tbPharmaCardType"), QStringLiteral("CardTypeID, CardTypeName, Status"),
           {{1, "SENIOR", "A"}, {2, "EMPLOYEE", "A"}});
    // REPLENISH appears twice and must be listed once, while the empty and the NULL purpose must
    // not be listed. Six rows therefore give three purposes.
    insert(db, QStringLiteral("tbInvRIVHeader"), QStringLiteral("RecordNumber, RIVNumber, Purpose"),
           {{1, "R1", "12 MONTHS STOCK"}, {2, "R2", "REPLENISH"}, {3, "R3", "REPLENISH"}, {4, "R4", ""},
            {5, "R5", Null}, {6, "R6", "restock ward"}});
    insert(db, QStringLiteral("tbInvAdjustment"), QStringLiteral("LocationID, ItemID, Purpose"),
           {{"19", "00001", "EXPIRED"}, {"19", "00002", "DAMAGED"}, {"19", "00003", Null}});
    insert(db, QStringLiteral("tbInvClassification"), QStringLiteral("ItemClassificationID, ItemClassificationName"),
           {{"C1", "ANTIBIOTICS"}});
    // Product 00003 is inactive in the master; 00005 is inactive at location 19;
    // 00004 is not kept at 19; 00020 has no name, 00021 no description.
    insert(db, QStringLiteral("tbInvMaster"),
           QStringLiteral("ItemID, ItemName, ItemDesc, SupplierID, MarkupIn, MarkupOut, ListCost, Packing, "
                          "ItemClassificationID, ItemStatus"),
           {{"00001", "AMOXICILLIN", "500MG CAP", "0001", 60, 5, 12.5, 100, "C1", 0},
            {"00002", "zinc syrup", "60ML", "0001", 60, 5, 80, 1, "C1", Null},
            {"00003", "AMOXIL OLD", "250MG", "0001", 60, 5, 10, 100, "C1", 1},
            {"00004", "ASPIRIN", "80MG", "0002", 50, 5, 1, 100, Null, 0},
            {"00005", "AMPICILLIN", "500MG", "0002", 50, 5, 9, 100, Null, 0},
            {"00012", "50% DEXTROSE", "50ML", "0003", 40, 5, 30, 1, Null, 0},
            {"00013", "50X SOLUTION", "", "0003", 40, 5, 30, 1, Null, 0},
            {"00020", Null, "NO NAME", "0003", 40, 5, 30, 1, Null, 0},
            {"00021", "CALAMINE", Null, "0003", 40, 5, 30, 1, Null, 0}});
    // The mark-ups of 30 and 3 differ from those in tbInvMaster, which shows where a displayed
    // value came from. Product 00003 is active here but not in the master, so a search at location
    // 19 has to respect both states.
    insert(db, QStringLiteral("tbInvent"), QStringLiteral("LocationID, ItemID, Markup_In, Markup_Out, ItemStatus"),
           {{"19", "00001", 30, 3, 0}, {"19", "00002", 30, 3, Null}, {"19", "00003", 30, 3, 0},
            {"19", "00005", 30, 3, 1}, {"19", "00012", 30, 3, 0}, {"20", "00004", 30, 3, 0},
            {"19", "00020", 30, 3, 0}});
    // LOT1A belongs to two records and must come back once; XL9 must not match a search for
    // "lot1".
    insert(db, QStringLiteral("tbInvRRDetails"), QStringLiteral("RecordNumber, ItemID, LotNumber"),
           {{1, "00001", "LOT1A"}, {1, "00004", "LOT1B"}, {2, "00001", "LOT1A"}, {2, "00004", "XL9"}});
}

// Collects one column from top to bottom. It starts below the fixed rows, so the heading is left
// out and an empty list gives an empty result.
QStringList column(const ListGrid *grid, int col)
{
    QStringList values;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        values << grid->text(r, col);
    return values;
}

QStringList headings(const ListGrid *grid)
{
    QStringList names;
    for (int c = 0; c < grid->cols(); ++c)
        names << grid->text(0, c);
    return names;
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    // The counter watches the widget without owning it. Qt drops an event filter when the filter
    // object is destroyed, so a counter can be a local variable of a test.
    explicit ShowCounter(QWidget *w) { w->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Only events sent to the watched widget itself arrive here, not those of its children.
        // Returning false lets the event go on to the widget, so counting does not alter how the
        // dialog behaves.
        if (e->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

// The tests count on getting the same dialog for the same name each time: they register steps on
// the object returned here, and the static Pick() then shows that very object.
frmLookup *lookup() { return static_cast<frmLookup *>(inv::form(QStringLiteral("frmLookup"))); }
frmItemLookup *itemLookup() { return static_cast<frmItemLookup *>(inv::form(QStringLiteral("frmItemLookup"))); }
ListGrid *grid(QWidget *dialog) { return dialog->findChild<ListGrid *>(QStringLiteral("grdLookup")); }
QLineEdit *searchBox(QWidget *dialog) { return dialog->findChild<QLineEdit *>(QStringLiteral("txtSearch")); }
// In both dialogs cmdOptions_1 takes the current row. In the product search, cmdOptions_0 leaves
// without a choice.
QPushButton *button(QWidget *dialog, const char *name) { return dialog->findChild<QPushButton *>(QLatin1String(name)); }

}  // namespace

class TestPickLists : public QObject {
    Q_OBJECT

    bool openSignedIn(Db &db)
    {
        // The result is passed back for the caller to verify, because a failing QVERIFY returns
        // only from the function it stands in and the test itself would carry on.
        seed(db);
        return signedin::signInTestUser(db);
    }

private slots:
    // QTest runs this after each data row, also after a failed one, so each row starts with its
    // own sign-in.
    void cleanup() { signedin::signOut(); }

    void lookupKinds_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");  // the code column of each row, in order
        // True exactly in the cases that leave one row, however it was found: "d" is only the
        // beginning of DAMAGED and still counts as an exact match.
        QTest::addColumn<bool>("exact");
        // The codes follow the order of the names, not of the codes: "100 GOODS" is 0004 and comes
        // before "100% PURE LABS", 0003. Blanks around the text are ignored. Text made of digits
        // is taken as a code where the kind has one, so " 0004 " finds that supplier; purposes
        // have none, so "12" finds "12 MONTHS STOCK" by its beginning.
        const QList<std::tuple<const char *, int, QString, QStringList, bool>> cases = {
            {"every active supplier", 1, QString(),
             {"0004", "0003", "0006", "0005", "0002", "0001"}, false},
            {"supplier name in lower case, apostrophe", 1, QStringLiteral(" st. john's "), {"0002"}, true},
            {"percent sign is a percent sign", 1, QStringLiteral("100%"), {"0003"}, true},
            {"underscore is an underscore", 1, QStringLiteral("q_r"), {"0005"}, true},
            {"injection shape is only text", 1, QStringLiteral("x' or '1'='1"), {}, false},
            {"numeric supplier text is the exact code", 1, QStringLiteral(" 0004 "), {"0004"}, true},
            {"inactive supplier by code", 1, QStringLiteral("0007"), {}, false},
            {"terms by number", 2, QStringLiteral("3"), {"3"}, true},
            {"terms by a fraction finds no code", 2, QStringLiteral("3.5"), {}, false},
            {"inactive terms left out", 2, QString(), {"3", "4"}, false},
            {"units by prefix", 3, QStringLiteral("t"), {"1", "3"}, false},
            {"group type by number", 4, QStringLiteral("11"), {"11"}, true},
            {"card type by number", 5, QStringLiteral("2"), {"2"}, true},
            {"requisition purposes, distinct, none empty", 6, QString(),
             {"12 MONTHS STOCK", "REPLENISH", "restock ward"}, false},
            {"numeric purpose text is a prefix", 6, QStringLiteral("12"), {"12 MONTHS STOCK"}, true},
            {"lot numbers, distinct", 7, QStringLiteral("lot1"), {"LOT1A", "LOT1B"}, false},
            {"adjustment purposes", 8, QStringLiteral("d"), {"DAMAGED"}, true},
        };
        // Each case is added once per engine, with the engine in the row name to keep the names
        // different. The case name goes in through %s, not as the format itself.
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, kind, text, codes, exact] : cases)
                QTest::addRow("%s: %s", engine, name) << QString::fromLatin1(engine) << kind << text << codes << exact;
    }

    void lookupKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        QFETCH(bool, exact);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        testdb::MessageLog log;

        frmLookup *f = lookup();
        // The kind and the text must be set before ensureLoaded(), because loading is what runs
        // the search.
        f->LookupType = qint16(kind);
        f->SearchString = text;
        f->ensureLoaded();
        // For kinds 6 and 8 the purpose text in the first column is itself the result. The other
        // kinds have their code in the second column.
        const int codeCol = kind == 6 || kind == 8 ? 0 : 1;
        QCOMPARE(column(grid(f), codeCol), codes);
        QCOMPARE(f->blnExactMatch, exact);
        // After a single match the search text has been replaced by the code of the row: " st.
        // john's " becomes "0002".
        if (exact)
            QCOMPARE(f->SearchString, codes.first());
        QCOMPARE(f->windowTitle(), frmLookup::caption(kind));
        QCOMPARE(grid(f)->cols(), 2);  // the headings show also without rows
        QVERIFY(grid(f)->colWidth(0) >= 4200);  // twips, whatever the rows; wider where a reason needs it
        QCOMPARE(grid(f)->isEnabled(), !codes.isEmpty());
        QCOMPARE(button(f, "cmdOptions_1")->isEnabled(), !codes.isEmpty());
        QVERIFY(log.shown.isEmpty());
        // Closing unloads the dialog even though it was never shown. Without this the next row
        // would find it still loaded, and ensureLoaded() would have no reason to search again.
        f->reject();
        QVERIFY(!f->isLoaded());
    }

    void exactMatchSkipsTheDialog_data() { testdb::addEngineRows(); }
    void exactMatchSkipsTheDialog()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        // The counters have to exist before the first Pick(), or a dialog that flashed up during a
        // call would be missed.
        ShowCounter lookupShown(lookup()), itemShown(itemLookup());
        // A value no search can return, so the check after the calls proves that Pick() stored its
        // own result.
        modInventory::LookupResult = QStringLiteral("left over");

        // Two requisitions have this purpose, but the list holds it once, so it counts as a single
        // match and no dialog appears.
        QCOMPARE(frmLookup::Pick(6, QStringLiteral("rep")), QStringLiteral("REPLENISH"));  // the purpose text
        QCOMPARE(frmLookup::Pick(5, QStringLiteral("senior")), QStringLiteral("1"));     // CardTypeID
        QCOMPARE(frmItemLookup::Pick(QStringLiteral("zinc s"), QStringLiteral("WAREHOUSE"), QStringLiteral("19")),
                 QStringLiteral("00002"));
        QCOMPARE(frmItemLookup::Pick(QStringLiteral(" 00012 ")), QStringLiteral("00012"));
        QCOMPARE(modInventory::LookupResult, QStringLiteral("00012"));
        QCOMPARE(lookupShown.shown, 0);
        QCOMPARE(itemShown.shown, 0);
        QVERIFY(!lookup()->isLoaded());
        QVERIFY(!itemLookup()->isLoaded());
    }

    // A search of many products shows its first rows without reading the
    // rest: none, one or many is all the dialog needs to know.
    void longSearchShowsBeforeItsLastRow_data() { testdb::addEngineRows(); }
    void longSearchShowsBeforeItsLastRow()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        // The recursive query runs on both engines and adds 2500 products, L1 to L2500, in one
        // statement. No seeded name begins with "long", so the search finds just these.
        db.exec(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemStatus) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
                               "SELECT 'L' || i, 'LONG LIST ' || i, 0 FROM n"));
        frmItemLookup *f = itemLookup();
        f->SearchString = QStringLiteral("long");
        // The dialog may still hold the location of an earlier search, and the new products are
        // kept at no location.
        f->LocationCode.clear();
        f->ensureLoaded();
        // Asked right after loading, before the test touches the list in a way that might read
        // further.
        QVERIFY(!grid(f)->gridModel()->readWhole());
        QVERIFY(!f->blnExactMatch);
        QVERIFY(grid(f)->isEnabled());
        QVERIFY(button(f, "cmdOptions_1")->isEnabled());
        // One heading row and the 2500 products.
        QCOMPARE(grid(f)->rows(), 2501);
        f->reject();
    }

    void noMatchShowsADisabledList_data() { testdb::addEngineRows(); }
    void noMatchShowsADisabledList()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        // Both calls below must return an empty text, not this earlier value.
        modInventory::LookupResult = QStringLiteral("earlier choice");
        frmLookup *f = lookup();
        // The steps are registered before Pick() is called and run while it waits. They have to
        // close the dialog themselves, or Pick() would not return.
        const auto shown1 = testmodal::whenShown(f, [f] {
            QVERIFY(!grid(f)->isEnabled());
            QVERIFY(!button(f, "cmdOptions_1")->isEnabled());
            QCOMPARE(headings(grid(f)), (QStringList{QStringLiteral("Unit of Measure"), QStringLiteral("Code")}));
            QTest::keyClick(grid(f), Qt::Key_Return);  // nothing to select
            QVERIFY(f->isVisible());
            f->close();  // the close box
        });
        QCOMPARE(frmLookup::Pick(3, QStringLiteral("no such unit")), QString());

        // The product search empties its list.
        frmItemLookup *items = itemLookup();
        // Unlike frmLookup, which keeps its two headings when nothing is found, this dialog is
        // left with no columns at all.
        const auto shown2 = testmodal::whenShown(items, [items] {
            QCOMPARE(grid(items)->cols(), 0);
            QVERIFY(!grid(items)->isEnabled());
            QVERIFY(!button(items, "cmdOptions_1")->isEnabled());
            button(items, "cmdOptions_0")->click();
        });
        QCOMPARE(frmItemLookup::Pick(QStringLiteral("zzz")), QString());
    }

    void keysOfTheLookup_data() { testdb::addEngineRows(); }
    void keysOfTheLookup()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        frmLookup *f = lookup();
        const auto shown3 = testmodal::whenShown(f, [f] {
            QLineEdit *box = searchBox(f);
            ListGrid *list = grid(f);
            // The focus may arrive only after the window has been activated, so the check is
            // repeated until it holds or time runs out.
            QTRY_VERIFY(box->hasFocus());
            QCOMPARE(list->rows(), 4);     // heading and the three active units
            QTest::keyClicks(box, QStringLiteral("t"));
            QCOMPARE(box->text(), QStringLiteral("T"));
            QTest::keyClick(box, Qt::Key_Return);  // searches, then the list has the focus
            QCOMPARE(column(list, 0), (QStringList{QStringLiteral("TABLET"), QStringLiteral("TUBE")}));
            QVERIFY(list->hasFocus());

            QTest::keyClick(list, Qt::Key_Backspace);  // shortens the text, searches nothing
            QCOMPARE(box->text(), QString());
            QTest::keyClick(list, Qt::Key_Backspace);  // nothing left to shorten
            QCOMPARE(box->text(), QString());
            // Still the heading, TABLET and TUBE: the search box is empty by now, and a new search
            // would have brought back all three units.
            QCOMPARE(list->rows(), 3);

            QTest::keyClick(list, Qt::Key_C);  // a letter starts a new text in the search box
            QVERIFY(box->hasFocus());
            QCOMPARE(box->text(), QStringLiteral("C"));
            // The cursor must stand behind the letter, so that the "ap" typed next makes "CAP" and
            // not "APC".
            QCOMPARE(box->cursorPosition(), 1);
            QCOMPARE(list->rows(), 3);  // not searched yet

            QTest::keyClicks(box, QStringLiteral("ap"));
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(column(list, 0), QStringList{QStringLiteral("CAPSULE")});
            QVERIFY(f->blnExactMatch);  // the dialog stays open with the row
            QVERIFY(f->isVisible());
            // The search moved the focus to the list. It is put back in the box to show that the
            // Down key leads from there to the list as well.
            searchBox(f)->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
            QVERIFY(list->hasFocus());
            QTest::keyClick(list, Qt::Key_Return);  // selects
        });
        QCOMPARE(frmLookup::Pick(3, QString()), QStringLiteral("2"));
        QVERIFY(!f->isLoaded());
        QCOMPARE(grid(f)->rows(), 1);  // the result set is released

        // Shown again after the list had the focus: activation puts it in the search box.
        const auto shownAgain = testmodal::whenShown(f, [f] {
            QVERIFY(searchBox(f)->hasFocus());
            f->reject();
        });
        QCOMPARE(frmLookup::Pick(3, QString()), QString());
    }

    void selectAndDoubleClickReturnTheCode_data() { testdb::addEngineRows(); }
    void selectAndDoubleClickReturnTheCode()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        frmItemLookup *f = itemLookup();
        const auto shown4 = testmodal::whenShown(f, [f] {
            QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("txtLocation"))->text(), QStringLiteral("WAREHOUSE"));
            QTRY_VERIFY(searchBox(f)->hasFocus());
            QTest::keyClick(searchBox(f), Qt::Key_Down);
            QVERIFY(grid(f)->hasFocus());
            // Row 0 is the heading, so row 2 is the second product at location 19, where the order
            // is 00012, 00001, 00002. The current cell is in the supplier column, which shows that
            // the code is taken from the row and not from that cell.
            grid(f)->setCurrentCell(2, 3);
            button(f, "cmdOptions_1")->click();
        });
        QCOMPARE(frmItemLookup::Pick(QString(), QStringLiteral("WAREHOUSE"), QStringLiteral("19")),
                 QStringLiteral("00001"));
        const auto shownAgain = testmodal::whenShown(f, [f] {
            QVERIFY(searchBox(f)->hasFocus());  // though the list had it when the search closed
            f->reject();
        });
        QCOMPARE(frmItemLookup::Pick(QString(), QStringLiteral("WAREHOUSE"), QStringLiteral("19")), QString());

        frmLookup *l = lookup();
        const auto shown5 = testmodal::whenShown(l, [l] {
            ListGrid *list = grid(l);
            list->setCurrentCell(2, 0);
            // visualRect() answers in coordinates of the viewport, so the mouse events below are
            // sent to the viewport and not to the grid.
            const QRect cell = list->visualRect(list->currentIndex());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        });
        QCOMPARE(frmLookup::Pick(1, QString()), QStringLiteral("0003"));  // "100% PURE LABS", the second row

        // Esc after a choice leaves nothing chosen.
        const auto shown6 = testmodal::whenShown(l, [l] { QTest::keyClick(searchBox(l), Qt::Key_Escape); });
        QCOMPARE(frmLookup::Pick(1, QString()), QString());
    }

    void productSearch_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("markupRight");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        // Names decide the order again, from "50% DEXTROSE" to "zinc syrup". Product 00020 has no
        // name and is found only by its code. Digits must match a whole code, so "0001" finds
        // nothing although 00012 begins with it. At location 19 the text " a" leaves only 00001,
        // since 00005 is inactive there and 00004 is not kept there.
        const QList<std::tuple<const char *, bool, QString, QString, QStringList>> cases = {
            {"every active product with a name", false, QString(), QString(),
             {"00012", "00013", "00001", "00005", "00004", "00021", "00002"}},
            {"every active product with a name at a location", false, QStringLiteral("19"), QString(),
             {"00012", "00001", "00002"}},
            {"a product without a name by its code", false, QString(), QStringLiteral("00020"), {"00020"}},
            {"a product without a description by its name", false, QString(), QStringLiteral("cal"), {"00021"}},
            {"a prefix that names share, the inactive left out", false, QString(), QStringLiteral("am"),
             {"00001", "00005"}},
            {"a code is not the start of longer codes", false, QString(), QStringLiteral("0001"), {}},
            {"a code inactive in the master", true, QString(), QStringLiteral("00003"), {}},
            {"a code inactive at the location", true, QStringLiteral("19"), QStringLiteral("00005"), {}},
            {"a code inactive at the location, in the whole master", false, QString(), QStringLiteral("00005"),
             {"00005"}},
            {"lower-case text finds upper case", true, QString(), QStringLiteral("amox"), {"00001"}},
            {"upper-case text finds lower case", true, QString(), QStringLiteral("ZINC"), {"00002"}},
            {"prefix at a location", true, QStringLiteral("19"), QStringLiteral(" a"), {"00001"}},
            {"markup columns at a location", true, QStringLiteral("19"), QString(), {"00012", "00001", "00002"}},
            {"numeric text is the exact code", false, QString(), QStringLiteral("00001"), {"00001"}},
            {"numeric text at a location where the item is not kept", false, QStringLiteral("19"),
             QStringLiteral("00004"), {}},
            {"percent sign is a percent sign", false, QString(), QStringLiteral("50%"), {"00012"}},
            {"apostrophe is text", false, QString(), QStringLiteral("'; drop table tbInvMaster; --"), {}},
            {"blank location searches the whole master", false, QStringLiteral("  "), QStringLiteral("asp"),
             {"00004"}},
        };
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, markup, location, text, codes] : cases)
                QTest::addRow("%s: %s", engine, name)
                    << QString::fromLatin1(engine) << markup << location << text << codes;
    }

    void productSearch()
    {
        QFETCH(bool, markupRight);
        QFETCH(QString, location);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        // Set after the sign-in and before the load, so that this row's value is in force when the
        // columns are chosen.
        modInventory::Rights.isViewMarkup = markupRight;

        frmItemLookup *f = itemLookup();
        f->SearchString = text;
        f->LocationName = QStringLiteral("WAREHOUSE");
        f->LocationCode = location;
        f->ensureLoaded();
        QCOMPARE(column(grid(f), 0), codes);
        QCOMPARE(f->blnExactMatch, codes.size() == 1);
        // A search without a match leaves no columns, so headings and widths can be compared only
        // when rows were found.
        if (!codes.isEmpty()) {
            const QStringList expected =
                markupRight ? QStringList{"Code", "Product Name", "Description", "Supplier", "In-Patient Markup",
                                          "Out-Patient Markup", "Status", "Packing", "ListCost",
                                          "ItemClassificationName"}
                            : QStringList{"Code", "Product Name", "Description", "Supplier", "Status", "Packing",
                                          "ItemClassificationName"};
            QCOMPARE(headings(grid(f)), expected);
            // The column is found by its heading because its place moves: it is column 6 with the
            // mark-up columns and column 4 without them. Product 00002, whose status is NULL, must
            // read "Active" too.
            QCOMPARE(column(grid(f), expected.indexOf(QStringLiteral("Status"))),
                     QStringList(codes.size(), QStringLiteral("Active")));
            // Reads the first product's in-patient mark-up. The 60 holds for 00001 and 00002,
            // which the cases without a location find; a new case that starts with a product
            // marked up by 40 in the master would need another figure.
            if (markupRight)  // the location's own mark-up, else the master's
                QCOMPARE(grid(f)->value(1, 4).toDouble(), location.trimmed().isEmpty() ? 60.0 : 30.0);
            QCOMPARE(grid(f)->colWidth(1), 3000);
        }
        f->reject();
    }

    void failingSearchKeepsTheList_data() { testdb::addEngineRows(); }
    void failingSearchKeepsTheList()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        testdb::MessageLog log;
        frmLookup *f = lookup();
        // No case of lookupKinds() uses this kind. Here it serves to make a search fail, with one
        // message as the result.
        f->LookupType = 9;
        f->SearchString = QString();
        f->ensureLoaded();
        QCOMPARE(f->windowTitle(), QString());
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Command text was not set for the command object.")});
        QCOMPARE(log.shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        f->reject();

        f->LookupType = 3;
        f->ensureLoaded();
        QCOMPARE(grid(f)->rows(), 4);
        // The kind is changed while the list of units is loaded. The failed search must return
        // false and leave the heading and three units in place.
        f->LookupType = 9;  // a failing search from the open dialog
        QVERIFY(!f->Search(QStringLiteral("T")));
        QCOMPARE(grid(f)->rows(), 4);
        // The log runs through the whole test: one message from the first load and one from this
        // search. The successful load between them added none.
        QCOMPARE(log.shown.size(), 2);
        f->reject();
        f->ensureLoaded();  // an opening's failing search shows none of the last list's columns
        QCOMPARE(log.shown.size(), 3);
        QCOMPARE(grid(f)->cols(), 0);
        f->reject();
    }
};

INV_TEST_MAIN(TestPickLists)
#include "tst_picklists.moc"
