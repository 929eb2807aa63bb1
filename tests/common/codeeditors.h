#pragma once
// The code-table editors of the product codes, each with its table as the
// data dictionary gives it, and one of them worked on a test database as a
// person works it; shared by the programs that test the editors.
//
//   void saves_data() { codeeditors::addInstanceRows(); }
//   void saves()
//   {
//       QFETCH(int, instance);
//       CODE_EDITOR_SHARED(db, e, instance);   // its table as a fresh database has it
//       QVERIFY(e.open());
//       e.save("FIRST");

#include "common/editordriver.h"
#include "common/testdb.h"
#include "platform/db/db.h"

#include <QMap>
#include <QSize>
#include <QStringList>
#include <functional>

namespace codeeditors {

// Each editor, with its table as the data dictionary gives it.
struct Instance {
    const char *name;
    const char *form;
    const char *table, *code, *description, *status;
    bool integerKey;
    bool numericOrder;  // "Code" lists 1, 2, 10 (else as text: 1, 10, 2)
    const char *menuItem;
    const char *caption;
    bool child;
    bool sizable;
    const char *print;  // "shown", "hidden" or "none"
    int maxLength;
    QSize size;  // twips
};

inline const Instance Instances[] = {
    {"category", "frmBuildCategory", "tbInvCategory", "CategoryID", "Category", "Active", false, false, "mnuCategory",
     "Build File (Category)", true, false, "hidden", 30, {8880, 6435}},
    {"sub-class", "frmBuildSubClass", "tbInvSubClass", "SubClassID", "SubClassDesc", "Status", false, false, "mnuSubClass",
     "Build File (Sub Classification)", true, false, "hidden", 30, {8880, 6435}},
    {"antibiotic class", "frmBuildAntibioticClassification", "tbInvAntibioticClass", "AntibioticClassID",
     "AntibioticClass", "Status", false, false, "mnuAntibioticClass", "Build File (Antibiotic Classification)", false,
     true, "hidden", 30, {8910, 6420}},
    {"prescription", "frmBuildPrescription", "tbInvPrescriptionInMaster", "PrescriptionID", "Prescription", "Status",
     false, false, "mnuPrescription", "Type Of Prescription", false, true, "hidden", 30, {8835, 6315}},
    {"kit", "frmBuildKit", "tbInvKit", "KitID", "Kit", "Active", false, false, "mnuKit", "Build File (Package)", false,
     true, "hidden", 30, {8910, 6375}},
    {"unit of measure", "frmBuildUnitOfMeasure", "tbInvUnitOfMeasure", "UnitOfMeasureID", "UnitOfMeasure", "Status",
     true, true, "mnuUOM", "Build File (Unit of Measure)", true, false, "shown", 30, {8880, 6435}},
    {"group type", "frmGroupType", "tbInvGroupType", "GroupCode", "GroupDescription", "Status", true, true,
     "mnuGrpType", "BUILD FILE (Group Type)", false, true, "none", 30, {8835, 6435}},
    {"card type", "frmCardType", "tbPharmaCardType", "CardTypeID", "CardTypeName", "Status", true, true, "mnuCardType",
     "BUILD FILE (Card Type)", false, false, "none", 30, {8835, 6435}},
    {"classification", "frmBuildClassification", "tbInvClassification", "ItemClassificationID",
     "ItemClassificationName", "Status", false, true, "mnuProductClass", "Build File (Item Classification)", true,
     false, "shown", 50, {8880, 6435}},
};

// Data rows: the editors on the engines ("sqlite category", ...).
void addInstanceRows(const QStringList &engines = {"sqlite", "postgres"},
                     const std::function<bool(const Instance &)> &which = {});

// One editor on the test's database, read and worked as a person does.
struct Editor : EditorDriver {
    Editor(const Instance &is, inv::Db &db) : EditorDriver{is.form}, is(is), db(db) {}

    const Instance &is;
    inv::Db &db;

    QLineEdit *search() const { return box(QStringLiteral("txtSearch")); }
    QLineEdit *code() const { return box(QStringLiteral("txtCode")); }
    QLineEdit *description() const { return box(QStringLiteral("txtDescription")); }
    QCheckBox *inactive() const { return check(QStringLiteral("chkActive")); }

    // Opens the editor as a separate window on `db`.
    bool open() { return EditorDriver::open(db); }

    // "&New" or "&Edit" on the selected row, a description, a status, "&Save".
    void save(const QString &description, bool active = true, bool isNew = true) const;

    void insert(const QVariant &code, const QVariant &description, const QVariant &status) const;
    // Every row of the editor's table deleted: a database shared by the
    // cases holds the table as a fresh one does.
    void emptyTable() const;
    // code -> (description, status) as stored.
    QMap<QString, QStringList> rows() const;
};

}  // namespace codeeditors

// The editor of Instances[instance] as `editor`, on the database the
// code-table cases share per engine (`db`), its table emptied first: a case
// starts from the table a fresh database has. Returns from the case, as
// TESTDB_OPEN does, when there is no database.
#define CODE_EDITOR_SHARED(db, editor, instance)                                  \
    TESTDB_SHARED(db, QStringLiteral("code tables"), {});                        \
    codeeditors::Editor editor{codeeditors::Instances[instance], db};            \
    editor.emptyTable()
