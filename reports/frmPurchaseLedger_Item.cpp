/*
 * Prints one item's ledger at a location between two dates. The constructor adds a code row to the
 * standard dialog, and SearchItem fills its code and name from the item list of the chosen
 * location. On printing, the variant reads the code and both dates back by their control names.
 */
#include "reports/frmPurchaseLedger_Item.h"

#include "app/modInventory.h"
#include "platform/kit/hiddenkey.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "reports/codesearchrow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace reports {

namespace {
const QString ItemLedgerCaption = QStringLiteral("Purchase Subsidiary Ledger");
}  // namespace

ReportVariant itemLedgerVariant()
{
    return {
        .name = QStringLiteral("allItems"),
        .caption = ItemLedgerCaption,
        .report = QStringLiteral("rptSubsidiaryLedger_All_items.rpt"),
        .values = [](const ReportRequest &r, inv::Db &) {
            // The template reads these by position: item, start, end, location. The names must
            // match those given to the code row and the pickers below.
            return QVariantList{r.text(QStringLiteral("txtItemCode")).trimmed(),
                                mdy(r.date(QStringLiteral("dtpPeriod_0"))), mdy(r.date(QStringLiteral("dtpPeriod_1"))),
                                r.locationId};
        },
        .viewerCaption = ItemLedgerCaption,
        .closesBeforeViewer = true,
    };
}

namespace {
const DialogSpec ItemLedgerSpec{
    .caption = ItemLedgerCaption,
    .pickers = {{QStringLiteral("dtpPeriod_0"), QStringLiteral("Report Period"), QStringLiteral("Label1_0"), Picker::Day},
                {QStringLiteral("dtpPeriod_1"), QStringLiteral("to"), QStringLiteral("Label1_1"), Picker::Day}},
    .variants = {itemLedgerVariant()},
};
}  // namespace

}  // namespace reports

frmPurchaseLedger_Item::frmPurchaseLedger_Item() : ReportDialog(reports::ItemLedgerSpec)
{
    cmdOK->setText(QStringLiteral("&Print"));
    // Handing over cmdCancel exempts it from the item check, so a wrong code does not stop the
    // user from cancelling.
    const reports::CodeSearchRow row = reports::addCodeSearchRow(
        this, body(), nextRow(),
        {QStringLiteral("Item"), QStringLiteral("lblItem"), QStringLiteral("txtItemCode"), QStringLiteral("txtItemName")},
        cmdCancel, [this] { return SearchItem(); });
    txtItemCode = row.code;
    cmdSearch = row.search;
    txtItemName = row.name;
}

bool frmPurchaseLedger_Item::SearchItem()
{
    return reports::searchCode(txtItemCode, txtItemName, [this]() -> std::optional<reports::Found> {
        clsItem item;
        item.ActiveConnection = &modInventory::Conn();
        // The search depends on the location, by its text and by the id in its tag, so the
        // location should be settled before an item is looked up.
        if (!picks::item(item, txtItemCode->text(), cboLocation->currentText(), inv::tag(cboLocation)))
            return std::nullopt;
        // The id belongs to the item, but the name is held by its master record.
        return reports::Found{item.ItemID, item.ItemMaster().ItemName};
    });
}

INV_REGISTER_FORM(frmPurchaseLedger_Item);
