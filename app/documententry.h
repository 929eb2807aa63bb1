#pragma once
// DocumentEntry: the one design of the modal dialogs that enter one
// document (a requisition, an order, a receiving report, a return, a
// transfer): header controls above, the lines below (a GridEntry, or a
// list grid fed by entry boxes through a LineArea), "&Save" and "&Close" at
// the foot. The caller sets RecordNumber (0 for a new document) and the
// entry's own properties, then shows it; its opening steps run then.
//
// An entry with its own screen derives from DocumentEntry, builds its
// widgets straight into members in its constructor (object names kept), and
// overrides the hooks, as CodeTableEditor's are:
//
//   class frmTransfer : public DocumentEntry {
//       stock::Transfer transfer;                      // the record the screen fills
//       void startClean() override { transfer = {}; mode = Mode::New; }
//       void loadDocument(inv::Db &db) override;       // RecordNumber 0: a new one's defaults
//       void collect() override;                       // screen -> transfer
//       bool check() override;                         // the checks in their order, with their messages
//       void save(inv::Db &db) override { stock::saveTransfer(db, transfer); }
//       QString saveLog() const override { return "Save Transfer " + transfer.number; }
//   };
//
// A small entry is a descriptor instead (the hooks' defaults call it):
//
//   const DocumentEntrySpec TransferEntry{
//       .caption = "Stock Transfer",
//       .build = [](DocumentEntry &e) {            // header controls and the lines
//           e.addField("Remarks:", new QLineEdit, "txtRemarks");
//           e.useGrid("<Code |<Description |>Qty |>Cost |<Remarks");
//       },
//       .load = [](inv::Db &db, DocumentEntry &e) { ... read e.recordNumber() ... },
//       .check = [](DocumentEntry &e) { return e.grid()->TextMatrix(1, 0) != ""; },
//       .save = [](inv::Db &db, DocumentEntry &e) { ... header, then every line ... },
//       .saveLog = [](const DocumentEntry &e) { return "Save Transfer"; },
//   };
//
// Every opening starts clean, whatever the last one did: the controls as
// built (the state of every named control, taken when the first opening
// starts, see platform/forms/designstate.h), every line grid emptied,
// startClean(), then loadDocument().
//
// The Save road is the base's, for every entry: settle the field being
// edited (and the grid cell being edited), stop when "&Save" is disabled
// (before or by that settling), collect(), check(), then save()
// once in runInTransaction (it may run again from the top when the runner
// retries, so it starts from the record). A save that succeeds sets
// ReloadHeaderList, writes saveLog() (when not empty), calls saved() and
// closes unless saved() says not to; one that fails shows the database's
// text in an information box titled "Message", keeps nothing, returns false
// and leaves every field and line as typed, so a second Save after the
// cause is removed saves once.
//
// An entry that builds its own widgets in its constructor (after the base's)
// adds them with addField, useGrid and useLines as a descriptor's build does:
// the lines go above "&Save" and "&Close".
//
// Built once: the key rules (Enter moves on, no apostrophe, upper case)
// with exempt controls, on the command buttons too when asked; the field
// checks; "&Close" (after mayClose()) and Escape close without saving.
// Every opening puts the keys in the first field that takes typing.

#include "platform/db/db.h"
#include "platform/forms/designstate.h"
#include "platform/forms/form.h"

#include <QHash>
#include <functional>

class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace inv {
class FieldChecks;
class GridEntry;
class KeyRules;
}  // namespace inv

class DocumentEntry;

struct DocumentEntrySpec {
    QString caption;
    QSize size{9000, 6000};  // twips
    bool rulesOnButtons = false;
    std::function<void(DocumentEntry &)> build;
    std::function<void(inv::Db &, DocumentEntry &)> load;
    // Before the save; false keeps the dialog open (the check says why).
    std::function<bool(DocumentEntry &)> check{};
    std::function<void(inv::Db &, DocumentEntry &)> save;
    std::function<QString(const DocumentEntry &)> saveLog;
};

// The descriptor of an entry that lays out its own lines in linesArea()
// (the boxes above a list grid, platform/kit/linearea.h): a fixed dialog of
// `size` in Arial 9.
DocumentEntrySpec ownLinesEntrySpec(const QString &caption, QSize size);

class DocumentEntry : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(qint32 RecordNumber READ recordNumber WRITE setRecordNumber)
public:
    explicit DocumentEntry(const DocumentEntrySpec &spec, QWidget *parent = nullptr);

    qint32 recordNumber() const { return recordNumber_; }
    void setRecordNumber(qint32 n) { recordNumber_ = n; }

    // The descriptor's build adds the header fields and the lines.
    void addField(const QString &label, QWidget *field, const QString &name);
    QWidget *field(const QString &name) const { return fields.value(name); }
    QString fieldText(const QString &name) const;
    inv::GridEntry *useGrid(const QString &formatString);
    void useLines(QWidget *lines);
    // The widget the build gave useLines(), for the entry to fill.
    QWidget *linesArea() const { return lines_; }
    inv::GridEntry *grid() const { return grid_; }
    inv::KeyRules *keyRules() const { return rules; }
    inv::FieldChecks *fieldChecks() const { return checks; }
    QPushButton *saveButton() const { return cmdSave; }
    QPushButton *closeButton() const { return cmdClose; }

    // The Save road; false when a check refused or the save failed (the dialog stays).
    bool Save();

    // Where the keys start: the first field that takes typing, not a
    // command button nor a read-only box.
    QWidget *firstFocus() override;

protected:
    // The opening steps: the screen as built, then the hooks below.
    void Load() final;

    // Hooks. Each opening: the entry's own state reset, then the document
    // (or a new one's defaults) shown.
    virtual void startClean() {}
    virtual void loadDocument(inv::Db &db);
    // Save: the screen into the entry's record; the checks in their order
    // (false refuses, having said why); the record into the database, inside
    // the base's transaction; after the commit (false keeps the dialog open).
    virtual void collect() {}
    virtual bool check();
    virtual void save(inv::Db &db);
    virtual QString saveLog() const;
    virtual bool saved() { return true; }
    // After a failed save's message, the dialog staying open.
    virtual void saveFailed() {}
    // Before "&Close" closes (Escape closes at once); false keeps the
    // dialog open, having asked or said why.
    virtual bool mayClose() { return true; }

private:
    DocumentEntrySpec spec_;
    inv::DesignState built;
    bool builtTaken = false;
    qint32 recordNumber_ = 0;
    QFormLayout *header;
    QVBoxLayout *body;
    QHBoxLayout *foot = nullptr;  // "&Save" and "&Close"
    QHash<QString, QWidget *> fields;
    inv::GridEntry *grid_ = nullptr;
    QWidget *lines_ = nullptr;
    inv::KeyRules *rules;
    inv::FieldChecks *checks;
    QPushButton *cmdSave, *cmdClose;
};
