// The captions and shortcuts of the main window's menus, exactly as users
// know them: access-key markers, trailing blanks and odd spellings included.

#include "app/frmInvMain.h"
#include "common/testmain.h"

#include <QAction>
#include <memory>

// Compares the text and shortcut of the main window's menu actions with a fixed table, one row per
// action. The row's name does double duty: it labels the result, and it is the name that
// captionsAndShortcuts() hands to frmInvMain::menuAction(). One window is built before the first
// row and shared by all of them, which works because the rows only read from it. Where an action
// sits in the menus is not compared, and an action without a row goes unnoticed, so a new menu
// item needs a row of its own here.
class TestMenuCaptions : public QObject {
    Q_OBJECT
    std::unique_ptr<frmInvMain> window;  // built once: the menus do not depend on the row

private slots:
    // QTest calls this once before the first row, inside the test run, when the application object
    // that widgets need is there. Building the window in the test function instead would set up
    // the whole menu again for each of more than a hundred rows.
    void initTestCase() { window = std::make_unique<frmInvMain>(); }
    // Runs after the last row, also when rows have failed. It destroys the window during the test
    // run instead of leaving that to the destructor of the test object, because widgets have to be
    // gone before the application object is.
    void cleanupTestCase() { window.reset(); }

    // QTest pairs this with the function of the same name without _data and runs that once per
    // row. A failing row ends only itself, so a single run reports all the captions that differ.
    void captionsAndShortcuts_data()
    {
        QTest::addColumn<QString>("caption");   // "-" is a separator line
        // An empty text is an expectation too: the action must have no shortcut. On separator rows
        // the column is not looked at.
        QTest::addColumn<QString>("shortcut");
        // This row and the next three mark T, M, R and W, four different letters. Two equal
        // letters among them would leave Alt with that letter ambiguous.
        QTest::newRow("mnuTransaction") << QStringLiteral("&Transaction Entry") << QString();
        QTest::newRow("mnuMaintenance") << QStringLiteral("&Maintenance") << QString();
        QTest::newRow("mnuReports") << QStringLiteral("&Reports") << QString();
        QTest::newRow("mnuWindow") << QStringLiteral("&Window") << QString();
        QTest::newRow("mnuPr") << QStringLiteral("Purchase Requisition") << QString();
        // The shortcut is written in Qt's portable form, modifier first and joined by a plus sign.
        // The ten rows that have one use ten different letters (O, W, R, X, A, I, L, D, G, K and T
        // counted with them make eleven), so a new shortcut must avoid those.
        QTest::newRow("mnuPO") << QStringLiteral("Purchase Order") << QStringLiteral("Ctrl+O");
        QTest::newRow("mnuPurchase") << QStringLiteral("Purchase Recording") << QString();
        QTest::newRow("mnuWithdraw") << QStringLiteral("Withdrawal Posting") << QStringLiteral("Ctrl+W");
        QTest::newRow("mnuItemWithdrawal") << QStringLiteral("Item to Item Withdrawal") << QString();
        QTest::newRow("mnuReturn") << QStringLiteral("Return to Supplier") << QStringLiteral("Ctrl+R");
        // The dash is this table's own mark for a separator, not a text the action is expected to
        // have. The row still needs the separator's name, since the lookup goes by name here as
        // well.
        QTest::newRow("mnuFileSeparator2") << QStringLiteral("-") << QString();
        QTest::newRow("mnuExit") << QStringLiteral("Exit") << QStringLiteral("Ctrl+X");
        QTest::newRow("mnuCount") << QStringLiteral("Adjust Physical Count") << QStringLiteral("Ctrl+A");
        QTest::newRow("mnuAdjustCM") << QStringLiteral("Adjust Credit Memo Balance") << QString();
        QTest::newRow("mnuSeparator2") << QStringLiteral("-") << QString();
        QTest::newRow("mnuProduct") << QStringLiteral("Product Table (Master File)") << QStringLiteral("Ctrl+I");
        // The blanks inside the brackets belong to the expected text. Tidying them here alone
        // makes the row fail.
        QTest::newRow("mnuDeptProductTable") << QStringLiteral("Update Product Table ( Location )") << QString();
        QTest::newRow("mnuLocation") << QStringLiteral("Location Table") << QStringLiteral("Ctrl+L");
        QTest::newRow("mnuSupplier") << QStringLiteral("Supplier Table") << QStringLiteral("Ctrl+D");
        QTest::newRow("mnuProductClass") << QStringLiteral("Product Classification Table") << QStringLiteral("Ctrl+G");
        QTest::newRow("mnuTerms") << QStringLiteral("Terms of Payment Table") << QStringLiteral("Ctrl+T");
        QTest::newRow("mnuUOM") << QStringLiteral("Unit of Measure Table") << QString();
        QTest::newRow("mnuCategory") << QStringLiteral("Category") << QString();
        QTest::newRow("mnuSubClass") << QStringLiteral("Sub Classification") << QString();
        QTest::newRow("mnuGrpType") << QStringLiteral("Group Type") << QString();
        QTest::newRow("mnuLocationType") << QStringLiteral("Location Type") << QString();
        QTest::newRow("mnuBusinessType") << QStringLiteral("Business Type") << QString();
        QTest::newRow("mnuAntibioticClass") << QStringLiteral("Antibiotic Classification") << QString();
        // The blank before the closing quote counts, because nothing is trimmed before the
        // comparison: "Division" and "Division " are different captions. The same holds for the
        // other rows whose text ends in a blank, such as mnuRecompute and mnuForOrder.
        QTest::newRow("mnuDivision") << QStringLiteral("Division ") << QString();
        QTest::newRow("mnuPrescription") << QStringLiteral("Prescription") << QString();
        QTest::newRow("mnuSepPhar") << QStringLiteral("-") << QString();
        QTest::newRow("mnuCardType") << QStringLiteral("Pharmacy Card Type") << QString();
        QTest::newRow("mnuDiscountedItems") << QStringLiteral("Card Discounted Items") << QString();
        QTest::newRow("mnuSeparator4") << QStringLiteral("-") << QString();
        QTest::newRow("mnuKit") << QStringLiteral("Kit Type") << QString();
        QTest::newRow("mnuKitItems") << QStringLiteral("Kit Items") << QString();
        QTest::newRow("mnuSepPack") << QStringLiteral("-") << QString();
        QTest::newRow("mnuSeparator3") << QStringLiteral("-") << QString();
        QTest::newRow("mnuRecompute") << QStringLiteral("Recompute Inventory Balance ") << QString();
        QTest::newRow("mnuUpdateStockLocation") << QStringLiteral("Update Stock Card Balance (Per Location)") << QString();
        QTest::newRow("mnuSeparator9") << QStringLiteral("-") << QString();
        QTest::newRow("mnuSetting") << QStringLiteral("System Setting") << QString();
        QTest::newRow("mnuPageSetup") << QStringLiteral("Printer Setup") << QString();
        QTest::newRow("mnuSep1001") << QStringLiteral("-") << QString();
        QTest::newRow("mnuUserSettings") << QStringLiteral("User Settings") << QString();
        QTest::newRow("mnuStockCard") << QStringLiteral("Stock Card") << QStringLiteral("Ctrl+K");
        QTest::newRow("mnuMasterInv") << QStringLiteral("Master Inventory List (by Location)") << QString();
        QTest::newRow("mnuReportMasterListConsolidated") << QStringLiteral("Master Inventory List (Consolidated)") << QString();
        QTest::newRow("mnuReportMasterListConsolidated_DrugandNonDrug") << QStringLiteral("Drug and Non Drug Classification") << QString();
        QTest::newRow("mnuReportMasterListConsolidated_AllClassification") << QStringLiteral("All Classification") << QString();
        QTest::newRow("mnuMasterBir") << QStringLiteral("Master Inventory List (BIR) ") << QString();
        QTest::newRow("mnuReportMasterListFormulary") << QStringLiteral("Master Inventory List (Formulary)") << QString();
        QTest::newRow("mnuMasterForDateRange") << QStringLiteral("Master Inventory List Formulary (Date Range)") << QString();
        QTest::newRow("mnuPurchaseLedger") << QStringLiteral("Purchase Subsidiary Ledger") << QString();
        // The row name has to repeat the action's name letter for letter. Respelling it only here
        // makes the lookup ask for another name.
        QTest::newRow("mnuAllItmems") << QStringLiteral("Per Item") << QString();
        QTest::newRow("mnuSLAS") << QStringLiteral("&All Suppliers") << QString();
        QTest::newRow("mnuSLBS") << QStringLiteral("&By Supplier") << QString();
        QTest::newRow("mnuRRConsolidated") << QStringLiteral("&Consolidated") << QString();
        QTest::newRow("mnuOldFormat") << QStringLiteral("SL Old Format") << QString();
        QTest::newRow("mnuSubsidiaryLedger") << QStringLiteral("&Subsidiary Ledger") << QString();
        QTest::newRow("mnuFreeGoods") << QStringLiteral("&FreeGoods") << QString();
        // The text is matched letter by letter, so a change of spelling has to be made in the
        // window and in this row together.
        QTest::newRow("mnuInitialStocks") << QStringLiteral("&Intital Stocks") << QString();
        QTest::newRow("mnuReplacements") << QStringLiteral("&Replacements") << QString();
        QTest::newRow("mnuForOrder") << QStringLiteral("For Order ") << QString();
        QTest::newRow("mnuBelowStock") << QStringLiteral("Below Minimum Stock Level") << QString();
        QTest::newRow("mnuFOGeneric") << QStringLiteral("By Generic") << QString();
        QTest::newRow("mnuFOBB") << QStringLiteral("By Brand") << QString();
        QTest::newRow("mnuPurchaseOrder") << QStringLiteral("Summary of Issuances") << QString();
        QTest::newRow("mnuRPDetailed") << QStringLiteral("Detailed") << QString();
        QTest::newRow("mnuRPByItem") << QStringLiteral("By Item") << QString();
        QTest::newRow("mnuClass") << QStringLiteral("By Classification") << QString();
        QTest::newRow("mnuByTargetLoc") << QStringLiteral("Search by Target Location") << QString();
        QTest::newRow("mnuSIYR") << QStringLiteral("Yearly Report") << QString();
        QTest::newRow("mnuPriceList") << QStringLiteral("Price List") << QString();
        QTest::newRow("mnuPriceAll") << QStringLiteral("All Locations") << QString();
        QTest::newRow("mnuPerLocation") << QStringLiteral("Per Location") << QString();
        // Upper and lower case differ in the comparison: this caption starts with a small letter,
        // while mnuClass has "By Classification" with a capital.
        QTest::newRow("mnuPriceByClassProduct") << QStringLiteral("by Classification/Product Name") << QString();
        QTest::newRow("mnuPriceFormulary") << QStringLiteral("by Formulary") << QString();
        QTest::newRow("mnuReportFormulary") << QStringLiteral("Formulary Report") << QString();
        QTest::newRow("mnuReportExpiringDrugs") << QStringLiteral("Expiring Drugs") << QString();
        QTest::newRow("mnuExpiredPurchase") << QStringLiteral("From Purchases") << QString();
        QTest::newRow("mnuExpiredTransfers") << QStringLiteral("From Stock Transfers") << QString();
        QTest::newRow("mnuExpiredInventory") << QStringLiteral("From Inventory Count") << QString();
        QTest::newRow("mnuReportUnderStock") << QStringLiteral("Inventory Monitoring") << QString();
        QTest::newRow("mnuInventoryReport") << QStringLiteral("Inventory Report") << QString();
        QTest::newRow("mnuSummaryOfSales") << QStringLiteral("Summary of Sales") << QString();
        QTest::newRow("mnuSummaryOfSalesbyLocation") << QStringLiteral("Summary of Sales by Location") << QString();
        QTest::newRow("mnuSummaryOfSalesAllLocation") << QStringLiteral("Summary of Sales All Location") << QString();
        QTest::newRow("mnuPrintInvoice") << QStringLiteral("Print Invoice") << QString();
        QTest::newRow("mnuPRR") << QStringLiteral("Print Receiving Report") << QString();
        QTest::newRow("mnuPRRbyType") << QStringLiteral("Print Receiving Report by Type") << QString();
        QTest::newRow("mnuRRRegular") << QStringLiteral("Regular Purchase") << QString();
        // This name lacks the mnu prefix that the other rows have. It is a lookup key, so adding
        // the prefix for uniformity would ask for a different action.
        QTest::newRow("RREmergency") << QStringLiteral("Emergecy Purchase") << QString();
        QTest::newRow("mnuRRFree") << QStringLiteral("Free Goods") << QString();
        QTest::newRow("mnuRRDonations") << QStringLiteral("Donations") << QString();
        QTest::newRow("mnuRRConsignment") << QStringLiteral("Consignment") << QString();
        QTest::newRow("mnuPrintMRIS") << QStringLiteral("Print MRIS") << QString();
        QTest::newRow("mnuPrintReturnsByDoc") << QStringLiteral("Print Return to Supplier (by Document #)") << QString();
        QTest::newRow("mnuReportOnCorrections") << QStringLiteral("Report on Corrections") << QString();
        QTest::newRow("mnuProofListPriceIncrease") << QStringLiteral("Print Price Increase Proof List") << QString();
        QTest::newRow("mnuPhysicalOption") << QStringLiteral("Print Physical Count") << QString();
        QTest::newRow("mnuPhysical") << QStringLiteral("New Format") << QString();
        QTest::newRow("mnuPhysicalOld") << QStringLiteral("Old Format") << QString();
        QTest::newRow("mnuCCU") << QStringLiteral("Cost Center Utilization") << QString();
        QTest::newRow("mnuUPR") << QStringLiteral("Unprocessed PR Report") << QString();
        QTest::newRow("mnuUndPR") << QStringLiteral("Undelivered PO Report") << QString();
        QTest::newRow("mnuPRQuery") << QStringLiteral("PR Query") << QString();
        QTest::newRow("mnuPOandPR") << QStringLiteral("Summary of PO and PR") << QString();
        QTest::newRow("mnuRR") << QStringLiteral("List of Receiving Report") << QString();
        QTest::newRow("mnuRRall") << QStringLiteral("All Receiving Report") << QString();
        QTest::newRow("mnuSRR") << QStringLiteral("Per Supplier Receiving Report") << QString();
        QTest::newRow("mnuLRR") << QStringLiteral("Per Location Receiving Report") << QString();
        QTest::newRow("mnuClassReport") << QStringLiteral("Item Classification Report") << QString();
        // This row and the next expect the same caption on two actions. That is one reason for
        // looking actions up by name: a search by caption could not tell the two apart, nor mnuDOH
        // from mnuDOHReport.
        QTest::newRow("mnuFastMovingReport") << QStringLiteral("Fast Moving Drugs") << QString();
        QTest::newRow("mnuFastMovingReport_HOB") << QStringLiteral("Fast Moving Drugs") << QString();
        QTest::newRow("mnuFastMovingByRank") << QStringLiteral("by Rank") << QString();
        QTest::newRow("mnuFastMovingByUnitCost") << QStringLiteral("by Unit Cost") << QString();
        QTest::newRow("mnuFastMovingByTotalCost") << QStringLiteral("by Total Cost") << QString();
        QTest::newRow("mnuSlowMovingDrugs") << QStringLiteral("Slow Moving Drugs") << QString();
        QTest::newRow("mnuDOH") << QStringLiteral("DOH Report") << QString();
        QTest::newRow("mnuDOHReport") << QStringLiteral("DOH Report") << QString();
        QTest::newRow("mnuDOHReportUpload") << QStringLiteral("DOH Report for Upload") << QString();
        QTest::newRow("mnuMonitoringReport") << QStringLiteral("Inventory Monitoring and Cost of Sales") << QString();
        QTest::newRow("mnuMonitoringReport2") << QStringLiteral("Inventory Monitoring and Cost of Sales 2") << QString();
        QTest::newRow("mnuSummaryReportofSales") << QStringLiteral("Summary Report of Sales") << QString();
        QTest::newRow("mnuPOReport") << QStringLiteral("Outstanding Purchase Orders and Back Order") << QString();
        QTest::newRow("mnuReceivingReport") << QStringLiteral("List of Created Receiving Reports") << QString();
        QTest::newRow("mnuForOrderDailyConsumption") << QStringLiteral("For Order Daily Consumption") << QString();
        QTest::newRow("mnuWindowCascade") << QStringLiteral("&Cascade") << QString();
        // The access-key marker may stand inside the caption. Here H is the marked letter and in
        // the next row V, since both captions begin with the same word.
        QTest::newRow("mnuWindowTileHorizontal") << QStringLiteral("Tile &Horizontal") << QString();
        QTest::newRow("mnuWindowTileVertical") << QStringLiteral("Tile &Vertical") << QString();
    }
    // Checks one row. For mnuPO it finds the action by that name, then wants the text "Purchase
    // Order" and the shortcut "Ctrl+O"; for mnuSepPhar it wants a separator and compares nothing
    // more.
    void captionsAndShortcuts()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        // The name comes from the row's tag, not from a column, so label and lookup cannot drift
        // apart. Menus such as mnuTransaction are looked up in the same way as single items such
        // as mnuPO.
        QAction *action = window->menuAction(QString::fromLatin1(QTest::currentDataTag()));
        // A failed QVERIFY returns from the function, so an unknown name is reported as a failure
        // of its row and the lines below never use a null pointer.
        QVERIFY(action);
        if (caption == QLatin1String("-")) {
            // The test ends here for a separator, before the text comparison, which would
            // otherwise hold the table's dash against the separator's own text.
            QVERIFY(action->isSeparator());
            return;
        }
        // QAction::text() gives the caption with its ampersands, so a moved or lost access key
        // fails just as a changed word does.
        QCOMPARE(action->text(), caption);
        // toString() uses the portable form by default, so "Ctrl+O" reads the same on each
        // platform and in each language. An action without a shortcut gives an empty text, which
        // equals the QString() in the table.
        QCOMPARE(action->shortcut().toString(), shortcut);
    }
};

// The .moc file included after this holds the meta-object code for the class above. A Q_OBJECT
// class defined in a .cpp file needs that include at the end of the same file, or the test does
// not link.
INV_TEST_MAIN(TestMenuCaptions)
#include "tst_menucaptions.moc"
