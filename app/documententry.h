#pragma once
// DocumentEntry: the one design of the modal dialogs that enter one
// document (a requisition, an order, a receiving report, a return, a
// transfer): header controls above, the lines below (a GridEntry, or a
// list grid fed by line fields), "&Save" and "&Close" at the foot. The
// caller sets RecordNumber (0 for a new document) and the descriptor's own
// properties before Load, then shows it modally. A dialog is a descriptor:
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
// Built once: the key rules (Enter moves on, no apostrophe, upper case)
// with exempt controls, on the command buttons too when asked; the field
// checks; "&Close" and Escape close without saving; the save runs once in
// runInTransaction. A save that succeeds sets ReloadHeaderList, writes the
// log line (when not empty) and closes; one that fails shows the database's text in an
// information box titled "Message", keeps nothing, returns false and leaves
// every field and line as typed, so a second Save after the cause is
// removed saves once.

#include "platform/db/db.h"
#include "platform/forms/form.h"

#include <QHash>
#include <functional>

class QFormLayout;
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
    std::function<bool(DocumentEntry &)> check;
    std::function<void(inv::Db &, DocumentEntry &)> save;
    std::function<QString(const DocumentEntry &)> saveLog;
};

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
    inv::GridEntry *grid() const { return grid_; }
    inv::KeyRules *keyRules() const { return rules; }
    inv::FieldChecks *fieldChecks() const { return checks; }
    QPushButton *saveButton() const { return cmdSave; }
    QPushButton *closeButton() const { return cmdClose; }

    // Saves; false when a check refused or the save failed (the dialog stays).
    bool Save();

protected:
    void Load() override;

private:
    DocumentEntrySpec spec_;
    qint32 recordNumber_ = 0;
    QFormLayout *header;
    QVBoxLayout *body;
    QHash<QString, QWidget *> fields;
    inv::GridEntry *grid_ = nullptr;
    inv::KeyRules *rules;
    inv::FieldChecks *checks;
    QPushButton *cmdSave, *cmdClose;
};
