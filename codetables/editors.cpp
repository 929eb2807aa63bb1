// The code-table editors: one descriptor each, and the classification's
// type frames.

#include "codetables/codetableeditor.h"
#include "codetables/records.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace codetables {
namespace {

// Child windows of the main window, fixed size, Arial 9.
const EditorSpec CategorySpec{
    .caption = "Build File (Category)",
    .table = &tables::Category,
    .record = recordOf<clsCategory>,
};

// Fields left out here take the defaults EditorSpec declares. The fields that are named must stay
// in the order of their declaration there, or the initializer does not compile.
const EditorSpec SubClassSpec{
    .caption = "Build File (Sub Classification)",
    .table = &tables::SubClass,
    .record = recordOf<clsSubClass>,
};

// This descriptor and ClassificationSpec are the two that ask for PrintButton::Prints, and both
// therefore name a report file and a caption for it.
const EditorSpec UnitOfMeasureSpec{
    .caption = "Build File (Unit of Measure)",
    .table = &tables::UnitOfMeasure,
    .record = recordOf<clsUnitOfMeasure>,
    .print = PrintButton::Prints,
    .report = "rptUnitOfMeasure.rpt",
    .reportCaption = "Unit of Measure Table",
};

// The cast in codeOrder makes the codes sort as numbers: compared as text, 10 would come before 2,
// while as integers 2 comes first.
const EditorSpec ClassificationSpec{
    .caption = "Build File (Item Classification)",
    .table = &tables::ItemClass,
    .record = recordOf<clsItemClass>,
    .place = {30, 30},
    .descriptionLength = 50,
    .codeOrder = "CAST(ItemClassificationID AS INTEGER)",
    .print = PrintButton::Prints,
    .report = "rptClassification.rpt",
    .reportCaption = "Classification Table",
};

// Separate windows, in the system's font.
const EditorSpec AntibioticClassSpec{
    .caption = "Build File (Antibiotic Classification)",
    .table = &tables::AntibioticClass,
    .record = recordOf<clsAntibioticClass>,
    .sizable = true,
    .size = {8910, 6420},
    .arialFont = false,
};

const EditorSpec PrescriptionSpec{
    .caption = "Type Of Prescription",
    .table = &tables::Prescription,
    .record = recordOf<clsPrescription>,
    .sizable = true,
    .size = {8835, 6315},
    .arialFont = false,
};

const EditorSpec KitSpec{
    .caption = "Build File (Package)",
    .table = &tables::Kit,
    .record = recordOf<clsKit>,
    .sizable = true,
    .size = {8910, 6375},
    .arialFont = false,
};

const EditorSpec GroupTypeSpec{
    .caption = "BUILD FILE (Group Type)",
    .table = &tables::GroupType,
    .record = recordOf<clsGroupType>,
    .sizable = true,
    .size = {8835, 6435},
    .arialFont = false,
    .print = PrintButton::None,
};

// Unlike the other descriptors in the system's font, this one sets no `sizable` and so keeps
// EditorSpec's default for it.
const EditorSpec CardTypeSpec{
    .caption = "BUILD FILE (Card Type)",
    .table = &tables::CardType,
    .record = recordOf<clsCardType>,
    .size = {8835, 6435},
    .arialFont = false,
    .print = PrintButton::None,
};

}  // namespace
}  // namespace codetables

using codetables::CodeTableEditor;
using codetables::EditorOf;

using frmBuildCategory = EditorOf<codetables::CategorySpec>;
// The alias gives the descriptor's EditorOf type a plain name, and that name is what gets
// registered. Renaming an alias therefore changes the name the form is registered under.
INV_REGISTER_FORM(frmBuildCategory);
using frmBuildSubClass = EditorOf<codetables::SubClassSpec>;
INV_REGISTER_FORM(frmBuildSubClass);
using frmBuildAntibioticClassification = EditorOf<codetables::AntibioticClassSpec>;
INV_REGISTER_FORM(frmBuildAntibioticClassification);
using frmBuildPrescription = EditorOf<codetables::PrescriptionSpec>;
INV_REGISTER_FORM(frmBuildPrescription);
using frmBuildKit = EditorOf<codetables::KitSpec>;
INV_REGISTER_FORM(frmBuildKit);
using frmBuildUnitOfMeasure = EditorOf<codetables::UnitOfMeasureSpec>;
INV_REGISTER_FORM(frmBuildUnitOfMeasure);
using frmGroupType = EditorOf<codetables::GroupTypeSpec>;
INV_REGISTER_FORM(frmGroupType);
using frmCardType = EditorOf<codetables::CardTypeSpec>;
INV_REGISTER_FORM(frmCardType);

// Classifications add a drug or non-drug type and a stock or non-stock type.
// A new classification keeps the type last shown (none on a window just
// opened, which saves as non-drug) and starts as stock.
class frmBuildClassification : public CodeTableEditor {
public:
    // The base constructor has run by now, so fraEdit and the grid from editFields() can take the
    // two extra frames.
    frmBuildClassification() : CodeTableEditor(codetables::ClassificationSpec)
    {
        auto *typeFrame = new QGroupBox(QStringLiteral("Classification Type"), fraEdit);
        typeFrame->setObjectName(QStringLiteral("fraClassificationType"));
        typeFrame->setStyleSheet(QStringLiteral("QGroupBox { color: palette(highlight); }"));
        auto *stockFrame = new QGroupBox(QStringLiteral("Stock Type"), fraEdit);
        stockFrame->setObjectName(QStringLiteral("fraStockType"));
        stockFrame->setStyleSheet(QStringLiteral("QGroupBox { color: red; }"));
        auto *types = new QHBoxLayout(typeFrame);
        auto *stock = new QVBoxLayout(stockFrame);
        const char *typeCaptions[2] = {"Drug", "Non-Drug"};
        const char *stockCaptions[2] = {"Stock (Drugs, Supplies)", "Non Stock (Property, Equipment)"};
        // Radio buttons with the same parent exclude one another. Giving each pair its own frame
        // as parent keeps the two choices independent; with one common parent, picking a stock
        // type would uncheck the drug type.
        for (int i : {0, 1}) {
            optType[i] = new QRadioButton(QString::fromLatin1(typeCaptions[i]), typeFrame);
            optType[i]->setObjectName(QStringLiteral("optType_%1").arg(i));
            types->addWidget(optType[i]);
            optStockType[i] = new QRadioButton(QString::fromLatin1(stockCaptions[i]), stockFrame);
            optStockType[i]->setObjectName(QStringLiteral("optStockType_%1").arg(i));
            stock->addWidget(optStockType[i]);
        }
        types->addStretch(1);
        typeFrame->setFixedWidth(inv::twips(4215));
        stockFrame->setFixedWidth(inv::twips(5280));
        // Rows 3 and 4 of the base editor's grid are taken here, across both columns. A field
        // added to the base layout in these rows would collide with the frames.
        editFields()->addWidget(typeFrame, 3, 0, 1, 2, Qt::AlignLeft);
        editFields()->addWidget(stockFrame, 4, 0, 1, 2, Qt::AlignLeft);
    }

protected:
    // This goes through clearOptions because Qt ignores a plain setChecked(false) on the checked
    // button of an exclusive pair.
    void clearFields() override { codetables::clearOptions({optType[0], optType[1], optStockType[0], optStockType[1]}); }
    // A null record stands for a new entry: the type buttons are left as they are and the stock
    // buttons go to index 0, Stock.
    void showFields(const codetables::CodeRecord *record) override
    {
        // The cast relies on ClassificationSpec naming recordOf<clsItemClass>; change both
        // together. A null pointer stays null through it.
        const auto *c = static_cast<const clsItemClass *>(record);
        // Any ClassType other than "D", an empty one included, shows as Non-Drug, and takeFields
        // then stores it as "N".
        if (c)
            optType[c->ClassType == QLatin1String("D") ? 0 : 1]->setChecked(true);
        // A true StockType means non-stock, so it selects index 1.
        optStockType[c && c->StockType ? 1 : 0]->setChecked(true);
    }
    // Reverses showFields: the checked buttons go back into the record in the same coding.
    void takeFields(codetables::CodeRecord &record) override
    {
        auto &c = static_cast<clsItemClass &>(record);
        // With neither type button checked this gives "N".
        c.ClassType = optType[0]->isChecked() ? QStringLiteral("D") : QStringLiteral("N");
        // Inverted because index 0 is Stock: a record with StockType false checks button 0 and is
        // stored as false again.
        c.StockType = !optStockType[0]->isChecked();
    }

private:
    // Index 0 is Drug, 1 is Non-Drug, in the order of typeCaptions.
    QRadioButton *optType[2];
    // Index 0 is Stock, 1 is Non Stock; showFields and takeFields depend on this order.
    QRadioButton *optStockType[2];
};
INV_REGISTER_FORM(frmBuildClassification);
