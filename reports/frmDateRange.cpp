/*
 * Prints the purchase ledger for a period, with check boxes that decide how it is broken down.
 * roadOf() reduces those boxes to one of four roads, and the report, its values and its subreport
 * are all derived from that road, so they stay consistent with each other. The dialog rearranges
 * the controls its base class built into titled frames, and its handlers enable or hide controls
 * to match the road. Load() sets the starting state, which depends on a site setting.
 */
#include "reports/frmDateRange.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "reports/purchasetypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace reports {

namespace {

const QString ConsolidatedCaption = QStringLiteral("Purchase Subsidiary Ledger (All)");

enum class Road { PerLocation, AllTypes, Summary, OneType };

// chkAll is looked at first and decides which other box counts. With chkAll and chkLocInclude
// ticked the road is PerLocation, whatever chkSum says; with chkLocInclude and chkSum ticked but
// not chkAll, it is Summary.
Road roadOf(const ReportRequest &r)
{
    if (r.ticked(QStringLiteral("chkAll")))
        return r.ticked(QStringLiteral("chkLocInclude")) ? Road::PerLocation : Road::AllTypes;
    return r.ticked(QStringLiteral("chkSum")) ? Road::Summary : Road::OneType;
}

QVariantList periodAndType(const ReportRequest &r, inv::Db &)
{
    // The type box counts on the OneType road only; the other three send 0, even if a type is
    // still showing in the disabled box.
    const int type = roadOf(r) == Road::OneType ? chosenPurchaseType(r) : 0;
    return {mdy(r.date(QStringLiteral("dpStart"))), mdy(r.date(QStringLiteral("dpEnd"))), type};
}

}  // namespace

ReportVariant consolidatedLedgerVariant()
{
    return {
        .name = QStringLiteral("consolidated"),
        .chooseReport = [](const ReportRequest &r) {
            switch (roadOf(r)) {
            case Road::PerLocation: return QStringLiteral("rptSubsidiaryLedger_New_RRSort_Per_Location.rpt");
            case Road::Summary: return QStringLiteral("rptSubsidiaryLedger_New_RRSort_Sum.rpt");
            // These two share a report and differ only in the type value: 0 for AllTypes, the
            // chosen one for OneType.
            case Road::AllTypes:
            case Road::OneType: break;
            }
            return QStringLiteral("rptSubsidiaryLedger_New_RRSort.rpt");
        },
        .exportWhere = [](const SiteProfile &site) { return site.consolidatedLedgerByLocationAndSummary; },
        .values = [](const ReportRequest &r, inv::Db &db) {
            QVariantList values = periodAndType(r, db);
            // The per-location report takes a fourth value after the two dates and the type; the
            // others take just those three.
            if (roadOf(r) == Road::PerLocation)
                values << r.locationId;
            return values;
        },
        .subreports = {{QStringLiteral("InvoiceSummary"), periodAndType,
                        [](const ReportRequest &r) {
                            // Only the report shared by these two roads is given the
                            // InvoiceSummary values, so this test must change together with
                            // chooseReport.
                            const Road road = roadOf(r);
                            return road == Road::AllTypes || road == Road::OneType;
                        }}},
        .viewerCaption = QStringLiteral("Purchase Subsidiary Ledger (ALL)"),
        .closesBeforeViewer = true,
    };
}

namespace {
const DialogSpec ConsolidatedLedgerSpec{
    .caption = ConsolidatedCaption,
    .pickers = {{QStringLiteral("dpStart"), QStringLiteral("From"), QStringLiteral("lblFrom"), Picker::Day},
                {QStringLiteral("dpEnd"), QStringLiteral("to"), QStringLiteral("lblTo"), Picker::Day}},
    .variants = {consolidatedLedgerVariant()},
    .keyRules = false,
};

// Takes `widgets` out of the dialog's grid into a row of `frame`.
void moveIntoFrame(QGridLayout *grid, QGroupBox *frame, std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout(frame);
    for (QWidget *w : widgets) {
        // The widget leaves the grid before it joins the row, as it should sit in one layout at a
        // time. Joining also makes it a child of the frame, so disabling or hiding the frame takes
        // it along.
        grid->removeWidget(w);
        row->addWidget(w);
    }
}
}  // namespace

}  // namespace reports

frmDateRange::frmDateRange() : ReportDialog(reports::ConsolidatedLedgerSpec)
{
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // cmdClose is a second name for the base's cancel button, not a new widget, so what the base
    // has tied to that button still applies.
    cmdClose = cmdCancel;
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setText(QStringLiteral("&Close"));
    // Neither button answers Enter by itself.
    for (QPushButton *b : {cmdOK, cmdClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *typeFrame = new QGroupBox(QStringLiteral("Purchase Type"), this);
    typeFrame->setObjectName(QStringLiteral("fraTransType"));
    cboTransType = reports::addPurchaseTypeBox(this);
    (new QHBoxLayout(typeFrame))->addWidget(cboTransType);

    auto *periodFrame = new QGroupBox(QStringLiteral("Report Period"), this);
    periodFrame->setObjectName(QStringLiteral("fraPeriod"));
    reports::moveIntoFrame(body(), periodFrame,
                           {findChild<QLabel *>(QStringLiteral("lblFrom")), picker(QStringLiteral("dpStart")),
                            findChild<QLabel *>(QStringLiteral("lblTo")), picker(QStringLiteral("dpEnd"))});

    frmlocation = new QGroupBox(QStringLiteral("Location"), this);
    frmlocation->setObjectName(QStringLiteral("frmlocation"));
    reports::moveIntoFrame(body(), frmlocation, {cboLocation});
    // The frame's caption names the location.
    delete findChild<QLabel *>(QStringLiteral("lblLocation"));

    chkAll = new QCheckBox(QStringLiteral("All Purchase Type"), this);
    chkLocInclude = new QCheckBox(QStringLiteral("Include Location"), this);
    chkSum = new QCheckBox(QStringLiteral("Summary"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkLocInclude->setObjectName(QStringLiteral("chkLocInclude"));
    chkSum->setObjectName(QStringLiteral("chkSum"));
    chkAll->hide();

    int row = 0;
    body()->addWidget(typeFrame, row++, 0, 1, 3);
    body()->addWidget(periodFrame, row++, 0, 1, 3);
    body()->addWidget(frmlocation, row++, 0, 1, 3);
    body()->addWidget(chkAll, row, 0);
    body()->addWidget(chkLocInclude, row, 1);
    body()->addWidget(chkSum, row, 2);

    // clicked is emitted for the user's clicks and not for setChecked(), so code that changes one
    // of these boxes must also set the dependent controls itself.
    connect(chkAll, &QCheckBox::clicked, this, &frmDateRange::allTicked);
    connect(chkLocInclude, &QCheckBox::clicked, this, [this](bool on) {
        frmlocation->setEnabled(on);
        cboLocation->setEnabled(on);
    });
    // A summary covers no single type, so the type box and chkAll are locked while it is ticked.
    connect(chkSum, &QCheckBox::clicked, this, [this](bool on) {
        cboTransType->setEnabled(!on);
        chkAll->setEnabled(!on);
    });
}

void frmDateRange::allTicked(bool all)
{
    cboTransType->setEnabled(!all);
    // Sites without this setting had chkLocInclude and chkSum hidden by Load(); going on would
    // make chkLocInclude visible again.
    if (!site().consolidatedLedgerByLocationAndSummary)
        return;
    chkSum->setEnabled(!all);
    chkLocInclude->setVisible(all);
}

void frmDateRange::Load()
{
    ReportDialog::Load();
    // One copy of the server's time serves both pickers, so they start on the same day.
    const QDateTime server = modInventory::ServerDate;
    for (const char *name : {"dpStart", "dpEnd"}) {
        QDateEdit *p = picker(QLatin1String(name));
        // The maximum comes first because a date edit keeps its date within its range: an older,
        // earlier maximum would hold back the date set next.
        p->setMaximumDate(server.date());
        p->setDate(server.date());
    }
    // The location stays locked until chkLocInclude is clicked, matching the roads that send no
    // location.
    frmlocation->setEnabled(false);
    modInventory::LoadPurchaseTypeCombo(cboTransType);
    modInventory::LoadLocation(cboLocation, false, true, false, false, true);
    chkLocInclude->hide();
    if (!site().consolidatedLedgerByLocationAndSummary) {
        frmlocation->hide();
        chkSum->hide();
    }
    cboTransType->setFocus();
}

void frmDateRange::keyPressEvent(QKeyEvent *event)
{
    // Plain Escape is accepted and dropped here, so it never reaches the base class and cannot
    // close the dialog through it. Escape with a modifier, and other keys, are passed on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    ReportDialog::keyPressEvent(event);
}

INV_REGISTER_FORM(frmDateRange);
