// The "Restrictions" tab without its window: what each action stores, in
// which order, what the boxes then show, and that loading stores nothing.

#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "settings/rightstab.h"

using namespace settings;

// QTest::addColumn and QFETCH can only carry types known to Qt's meta-type system, so the list of
// changes is declared here, at global scope and ahead of its first use as a column.
Q_DECLARE_METATYPE(QList<settings::RightChange>)

namespace {

using Changes = QList<RightChange>;

// A tab whose stores are recorded, not sent.
struct RecordedTab {
    Changes sent;
    // One entry per call of the store callback, while sent joins them all. Together they tell one
    // call with three changes from three calls with one each.
    QList<Changes> batches;
    QStringList suffixes;
    RightsTab tab;
    explicit RecordedTab(const SiteProfile &site = SiteProfile::of({}))
        : tab([this](const Changes &c) { batches << c; sent += c; },
              [this](const QString &s) { suffixes << s; }, site)
    {
    }
};

// Builds a user who has a stored row with just the given options ticked. A default UserProfile{}
// stands for a user without a row instead.
UserProfile profileWith(std::initializer_list<int> options, const QString &suffix = {})
{
    UserProfile p;
    p.hasRow = true;
    for (int o : options)
        p.rights[o] = true;
    p.suffix = suffix;
    return p;
}

// The changes Check All should send when every box has to change, in the tab's own order.
// companyPriceFirst is for clearing: 31 depends on 30 and is stored before it, so the entries at
// indexes 24 and 25 trade places.
Changes all(bool granted, bool companyPriceFirst = false)
{
    Changes c;
    for (int o : RightsTab::checkAllOrder())
        c << RightChange{o, granted};
    if (companyPriceFirst)
        std::swap(c[24], c[25]);  // 30, 31 -> 31, 30
    return c;
}

// Turns changes into text such as "7=0 8=0 12=0", so a failed comparison prints something readable
// and a wrong order fails as well as a wrong value.
QString describe(const Changes &changes)
{
    QStringList parts;
    for (const RightChange &c : changes)
        parts << QStringLiteral("%1=%2").arg(c.option).arg(c.granted ? 1 : 0);
    return parts.join(QLatin1Char(' '));
}

}  // namespace

class TestRightsTab : public QObject {
    Q_OBJECT
private slots:
    void actions_data()
    {
        QTest::addColumn<QList<int>>("stored");  // the user's ticked options before
        QTest::addColumn<int>("option");          // the box the user changes; 0: Check All
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<Changes>("expected");
        QTest::addColumn<QList<int>>("disabledAfter");
        // Kept in ascending order, because actions() collects the disabled boxes by counting up
        // from 1 and compares the lists element by element. except() only removes entries, so it
        // keeps that order.
        const QList<int> children{2, 8, 9, 10, 11, 12, 14, 15, 16, 17, 29, 31};  // every parent cleared
        auto except = [&](std::initializer_list<int> enabled) {
            QList<int> rest = children;
            for (int o : enabled)
                rest.removeAll(o);
            return rest;
        };
        // Ticking a parent enables its children 8 to 12 but does not tick them, so a single change
        // is sent.
        QTest::newRow("tick Master File") << QList<int>{} << 7 << true << Changes{{7, true}}
                                          << except({8, 9, 10, 11, 12});
        // Only the children that were ticked are cleared with the parent: 8 and 12 are sent after
        // 7, while 9, 10 and 11 were already clear and send nothing.
        QTest::newRow("clear Master File with IPM and Packing")
            << QList<int>{7, 8, 12} << 7 << false << Changes{{7, false}, {8, false}, {12, false}} << children;
        // The order differs from the other parents: here the child 31 is stored before its parent
        // 30.
        QTest::newRow("clear Update Product Table with Company Price")
            << QList<int>{30, 31} << 30 << false << Changes{{31, false}, {30, false}} << children;
        // Box 7 is stored too, to show that clearing 28 takes only its own child 29 along and
        // leaves the children of 7 enabled.
        QTest::newRow("clear Purchase Requisition with its delete")
            << QList<int>{28, 29, 7} << 28 << false << Changes{{28, false}, {29, false}} << except({8, 9, 10, 11, 12});
        QTest::newRow("tick Location Build File") << QList<int>{} << 13 << true << Changes{{13, true}}
                                                  << except({14, 15, 16, 17});
        QTest::newRow("a box already in that state") << QList<int>{5} << 5 << true << Changes{} << children;
        QTest::newRow("Check All from clear") << QList<int>{} << 0 << true << all(true) << QList<int>{};
        QList<int> every;
        for (int o = 1; o <= 43; ++o)
            every << o;
        // "Approve RIV" (34) is not loaded at this site: its hidden box stays
        // clear and sends nothing.
        Changes back = all(false, true);
        back.removeAll(RightChange{34, false});
        QTest::newRow("Check All back") << every << 0 << false << back << children;
        // Boxes already ticked are skipped. 28 and 29 open the Check All order and 43 closes it,
        // so mid(2, 40) leaves the 40 changes between them.
        QTest::newRow("Check All with some ticked")
            << QList<int>{28, 29, 43} << 0 << true << all(true).mid(2, 40) << QList<int>{};
    }
    // Runs one row on a fresh tab: load the stored options, perform one action, then compare what
    // was sent, in how many calls, and which boxes end up disabled.
    void actions()
    {
        QFETCH(QList<int>, stored);
        QFETCH(int, option);
        QFETCH(bool, ticked);
        QFETCH(Changes, expected);
        QFETCH(QList<int>, disabledAfter);
        RecordedTab t;
        UserProfile p;
        p.hasRow = true;
        for (int o : stored)
            p.rights[o] = true;
        t.tab.load(p);
        QVERIFY(t.sent.isEmpty());
        if (option)
            t.tab.setBox(option, ticked);
        else
            t.tab.setCheckAll(ticked);
        QCOMPARE(describe(t.sent), describe(expected));
        QCOMPARE(t.batches.size(), expected.isEmpty() ? 0 : 1);  // one action, one transaction
        QList<int> disabled;
        for (int o = 1; o <= 43; ++o)
            if (!t.tab.isEnabled(o))
                disabled << o;
        QCOMPARE(disabled, disabledAfter);
        // Option 0 means Check All and has no box of its own to look at.
        if (option)
            QCOMPARE(t.tab.isTicked(option), ticked);
    }

    void loadingStoresNothing()
    {
        RecordedTab t;
        // Ticks everything first, so that the loads below really change boxes; a load that stored
        // its changes would then show up in sent. The changes from Check All itself are dropped
        // before the loads start.
        t.tab.setCheckAll(true);
        t.sent.clear();
        // A user without a row, one with a row, and the same again.
        t.tab.load(UserProfile{});
        t.tab.load(profileWith({7, 10, 13, 15}, QStringLiteral("K")));
        t.tab.load(profileWith({7, 10, 13, 15}, QStringLiteral("K")));
        QVERIFY2(t.sent.isEmpty(), qPrintable(describe(t.sent)));
        QVERIFY(t.suffixes.isEmpty());
        QCOMPARE(t.tab.suffix(), QStringLiteral("K"));
        QVERIFY(t.tab.checkAll());  // loading does not change Check All

        // isMaster 0 with isMasterLC 1: "ListCost" shows ticked but disabled,
        // and a cleared "Location Build File" shows its stored children alike.
        t.tab.load(profileWith({10, 15}));
        QVERIFY(!t.tab.isTicked(7));
        QVERIFY(t.tab.isTicked(10) && !t.tab.isEnabled(10));
        QVERIFY(t.tab.isTicked(15) && !t.tab.isEnabled(15));
        QVERIFY(t.sent.isEmpty());
    }

    void shownBoxes_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QList<int>>("hidden");
        const QList<int> never{35, 36, 37, 38, 39, 40, 41, 42, 43};
        QTest::newRow("no site") << QString() << QList<int>{31, 34} + never;
        QTest::newRow("KRTA") << QStringLiteral("KRTA") << QList<int>{34} + never;
        QTest::newRow("WUNE") << QStringLiteral("WUNE") << QList<int>{31} + never;
    }
    void shownBoxes()
    {
        QFETCH(QString, site);
        QFETCH(QList<int>, hidden);
        RecordedTab t(SiteProfile::of(site));
        QList<int> notShown;
        for (int o = 1; o <= 43; ++o)
            if (!t.tab.isShown(o))
                notShown << o;
        // The scan above yields ascending numbers, so the expected list is sorted to match
        // whatever order a row was written in.
        std::sort(hidden.begin(), hidden.end());
        QCOMPARE(notShown, hidden);
        // "Approve RIV" is loaded only where it shows; elsewhere the hidden
        // box keeps its state, and Check All still stores it.
        t.tab.load(profileWith({34}));
        QCOMPARE(t.tab.isTicked(34), site == QLatin1String("WUNE"));
        t.tab.setCheckAll(true);
        QCOMPARE(t.sent.contains(RightChange{34, true}), site != QLatin1String("WUNE"));
        // Hidden boxes count as well. At WUNE box 34 was loaded as ticked and is skipped, which
        // leaves 42 of the 43; at the other sites it stayed clear and is sent with the rest.
        QCOMPARE(t.sent.size(), site == QLatin1String("WUNE") ? 42 : 43);
    }

    void suffix()
    {
        RecordedTab t;
        t.tab.load(UserProfile{});  // a user without a row
        t.tab.suffixEdited(QStringLiteral("K"));
        t.tab.suffixEdited(QStringLiteral("M"));
        // Emptying the suffix is an edit like any other and has to reach the callback as an empty
        // string.
        t.tab.suffixEdited(QString());
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(t.suffixes, (QStringList{"K", "M", ""}));
        QCOMPARE(t.tab.suffix(), QString());
        QVERIFY(t.sent.isEmpty());
    }

    // When the store callback throws, the exception reaches the caller and the tab keeps its
    // earlier state.
    void failedStoreShowsWhatIsStored()
    {
        RightsTab tab([](const Changes &) { throw inv::AppError(1, "test", "disk full"); }, [](const QString &) {},
                      SiteProfile::of({}));
        tab.load(profileWith({7, 8}));
        QVERIFY_THROWS_EXCEPTION(inv::AppError, tab.setBox(7, false));
        // Clearing 7 would also have cleared 8 and disabled it, so both boxes and the enabled
        // state are checked.
        QVERIFY(tab.isTicked(7) && tab.isTicked(8) && tab.isEnabled(8));
        QVERIFY_THROWS_EXCEPTION(inv::AppError, tab.setCheckAll(true));
        // The Check All state itself has to fall back too, not just the boxes.
        QVERIFY(!tab.checkAll());
        QVERIFY(!tab.isTicked(1) && tab.isTicked(7));
    }

    void checkAllFailingHalfWayStoresNothing_data() { testdb::addEngineRows(); }
    // Runs the tab against a real database: when one change in the middle of a batch fails,
    // neither the changes before it nor the tab's boxes may keep the new state.
    void checkAllFailingHalfWayStoresNothing()
    {
        TESTDB_OPEN(db);
        const QString user = QStringLiteral("00123");
        // Gives the user a row with one right granted beforehand, so the end of the test can tell
        // an untouched row from one that was emptied.
        settings::saveRights(db, user, {{5, true}});
        RightsTab tab([&](const Changes &c) { settings::saveRights(db, user, c); },
                      [&](const QString &s) { settings::saveSuffix(db, user, s); }, SiteProfile::of({}));
        tab.load(settings::loadUserProfile(db, user));
        // "View Markup" (33), the 27th box of Check All, cannot be stored.
        db.exec(QStringLiteral("ALTER TABLE tbInvUserSettings RENAME COLUMN isViewMarkup TO isViewMarkupGone"));
        QVERIFY_THROWS_EXCEPTION(inv::AppError, tab.setCheckAll(true));
        // Puts the column name back so that the table has its usual shape again before the row is
        // read.
        db.exec(QStringLiteral("ALTER TABLE tbInvUserSettings RENAME COLUMN isViewMarkupGone TO isViewMarkup"));
        const inv::Row r = db.queryRow(QStringLiteral("SELECT * FROM tbInvUserSettings WHERE UserID = ?"), {user});
        // None of these rights was granted before, so a set flag would mean that part of the
        // failed batch was kept. The column name serves as the failure message.
        for (const char *column : {"isRIV", "isPOTransaction", "isMaster", "isSystemSettings", "isLocation"})
            QVERIFY2(!r.flag(QLatin1String(column)), column);
        QVERIFY(r.flag(QStringLiteral("isRT")));
        // 28 is the first box of Check All, so it would be the first to show a change that was not
        // undone; 5 was stored before and stays ticked.
        QVERIFY(!tab.isTicked(28) && tab.isTicked(5));
    }
};

INV_DB_TEST_MAIN(TestRightsTab)
#include "tst_rightstab.moc"
