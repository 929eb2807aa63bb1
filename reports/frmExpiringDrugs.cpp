/*
 * Prints one location's expiring drugs for a period, from receipts, transfers or the latest count.
 * The three variants share one shape and differ in name, caption, template and value list. One
 * title function gives the viewer's caption and, for receipts and transfers, a printed value as
 * well. The dialog is the generic one built on the spec below, so this code supplies data and
 * small functions and no window logic.
 */
#include "reports/frmExpiringDrugs.h"

namespace reports {

namespace {

// The spec's pickers are declared under these names and the dates are read back by them. Both must
// stay above the spec, because globals in one source file are initialized in the order they are
// written.
const QString ExpiringStart = QStringLiteral("dpStart");
const QString ExpiringEnd = QStringLiteral("dpEnd");

QString expiringTitleOf(const ReportRequest &r) { return expiringTitle(r.date(ExpiringStart), r.date(ExpiringEnd)); }

// Receipts and transfers take the same five values.
QVariantList expiringTitledValues(const ReportRequest &r, inv::Db &)
{
    // The values go by position, with the end date last, after the names.
    return {mdy(r.date(ExpiringStart)), r.locationId, expiringTitleOf(r), r.locationName, mdy(r.date(ExpiringEnd))};
}

ReportVariant expiringVariant(const QString &name, const QString &caption, const QString &report, Values values)
{
    // The caption is a function rather than fixed text because the dates in it are known only once
    // a request exists.
    return {
        .name = name,
        .caption = caption,
        .report = report,
        .values = std::move(values),
        .groupTree = false,
        .chooseViewerCaption = expiringTitleOf,
    };
}

}  // namespace

QString expiringTitle(const QDate &start, const QDate &end)
{
    return QStringLiteral("Expiring Drugs From ") + mdy(start) + QStringLiteral(" to ") + mdy(end);
}

ReportVariant expiringPurchasesVariant()
{
    return expiringVariant(QStringLiteral("purchases"), QStringLiteral("Expired from Purchases"),
                           QStringLiteral("rptExpiredDrugs.rpt"), expiringTitledValues);
}

ReportVariant expiringTransfersVariant()
{
    return expiringVariant(QStringLiteral("transfers"), QStringLiteral("Expired from Inventory"),
                           QStringLiteral("rptExpiredDrugs_Transfers.rpt"), expiringTitledValues);
}

ReportVariant expiringInventoryVariant()
{
    return expiringVariant(QStringLiteral("inventory"), QStringLiteral("Expired from Inventory"),
                           QStringLiteral("ExpiredDrugsInvent.rpt"), [](const ReportRequest &r, inv::Db &) {
                               // This template takes its own shorter list: both dates first, then
                               // the location, with no title or location name.
                               return QVariantList{mdy(r.date(ExpiringStart)), mdy(r.date(ExpiringEnd)), r.locationId};
                           });
}

const DialogSpec ExpiringDrugsSpec{
    .caption = QStringLiteral("Expiring Drugs"),
    .pickers = {{ExpiringStart, QStringLiteral("From"), QStringLiteral("Label1"), Picker::Day},
                {ExpiringEnd, QStringLiteral("To"), QStringLiteral("Label2"), Picker::Day}},
    .variants = {expiringPurchasesVariant(), expiringTransfersVariant(), expiringInventoryVariant()},
};

}  // namespace reports

INV_REGISTER_FORM(frmExpiringDrugs);
