/*
 * Prints a location's issuances of one item class for half a year. The form adds a class combo and
 * two half-year buttons to the base dialog, and the variant turns the class entry, the year and
 * the ticked button into the report's values. The class entry carries name and id in one string,
 * so its fixed layout ties the loading of the combo to the reading here.
 */
#include "reports/frmIssuancesTabular.h"

#include "app/combos.h"
#include "platform/kit/hiddenkey.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace reports {

namespace {
const QString YearPicker = QStringLiteral("dpYear");
const QString ClassBox = QStringLiteral("cboClass");
// The class box's entry: the name within its first 90 characters, the id in its last 10.
constexpr int ClassNameLength = 90;
}  // namespace

ReportVariant yearlyIssuancesVariant()
{
    return {
        .name = QStringLiteral("yearlyIssuances"),
        .caption = QStringLiteral("Yearly Issuances Report"),
        .report = QStringLiteral("IssuancesReport.rpt"),
        .values = [](const ReportRequest &r, inv::Db &) {
            const QString entry = r.listText(ClassBox);
            // The second half is simply the case where the first is not ticked.
            const int half = r.ticked(QStringLiteral("optFirst")) ? 1 : 2;
            // An entry with "Vaccines" padded to 90 characters and "12" in the last 10 gives "12"
            // as id and "Vaccines" as name. The two cuts stay apart only when the entry has its
            // full length. Of the picked date just the year is used.
            return QVariantList{entry.right(inv::HiddenKey::KeyLength).trimmed(), r.date(YearPicker).year(), half,
                                entry.left(ClassNameLength).trimmed(), r.locationId.trimmed(),
                                r.locationName.trimmed()};
        },
        .groupTree = false,
        .viewerCaption = QStringLiteral("Report on Issuances"),
        .closesBeforeViewer = true,
    };
}

namespace {
const DialogSpec IssuancesTabularSpec{
    .caption = QStringLiteral("Report on Corrections"),
    .pickers = {{YearPicker, QStringLiteral("Year"), QStringLiteral("lblYear"), Picker::Year}},
    .variants = {yearlyIssuancesVariant()},
};
}  // namespace

}  // namespace reports

frmIssuancesTabular::frmIssuancesTabular() : ReportDialog(reports::IssuancesTabularSpec)
{
    auto *classLabel = new QLabel(QStringLiteral("Item Class"), this);
    cboClass = new QComboBox(this);
    cboClass->setEditable(true);
    cboClass->setInsertPolicy(QComboBox::NoInsert);
    cboClass->setMinimumWidth(inv::twips(3600));
    // As common parent the group box makes the two buttons exclusive; with the first one set at
    // the start, a half is always chosen.
    auto *half = new QGroupBox(this);
    optFirst = new QRadioButton(QStringLiteral("&1st Half"), half);
    optSecond = new QRadioButton(QStringLiteral("&2nd Half"), half);
    optFirst->setChecked(true);
    auto *halves = new QHBoxLayout(half);
    halves->addWidget(optFirst);
    halves->addWidget(optSecond);
    // "cboClass" and "optFirst" are the names the variant reads its values by, so they must stay
    // the same in both places.
    inv::nameControls({{classLabel, "lblClass"}, {cboClass, "cboClass"}, {half, "fraHalf"}, {optFirst, "optFirst"},
                       {optSecond, "optSecond"}});

    const int row = nextRow();
    body()->addWidget(classLabel, row, 0);
    body()->addWidget(cboClass, row, 1, 1, 2);
    body()->addWidget(half, row + 1, 0, 1, 3);
    // The class box comes before the year, as the user reads them.
    setTabOrder(cboLocation, cboClass);
    // Continues the chain begun by the call before it: location, class, year. The name must be the
    // one the year picker has in the spec.
    setTabOrder(cboClass, picker(QStringLiteral("dpYear")));
}

void frmIssuancesTabular::startClean()
{
    // Refills the classes on a clean start; the entries must keep the name and id layout the
    // variant cuts apart.
    modInventory::LoadItemClass(cboClass);
}

INV_REGISTER_FORM(frmIssuancesTabular);
