#pragma once
// The report dialogs' one design. A dialog collects a request (location,
// pickers, options), and OK hands it with the dialog's variant to
// runReport: its check, then the fill, the template with its values, the
// spreadsheet export where offered, and a new viewer, the dialog closing as
// the viewer opens. A failure anywhere shows its text and opens no report;
// the dialog stays open with its entries.
//
// A dialog of a location, pickers and variants only is a descriptor and a
// registration:
//
//   const reports::DialogSpec FormularySpec{
//       .caption = "Master Inventory List Formulary",
//       .pickers = {{"dtpReportDate", "Report Month", "Label1_0", reports::Picker::Month}},
//       .variants = {formularyVariant()},
//   };
//   using frmMasterInvListFormulary = reports::ReportDialogOf<FormularySpec>;
//   INV_REGISTER_FORM(frmMasterInvListFormulary);
//
// A dialog with controls of its own derives from ReportDialog, adds them to
// body() in its constructor (named: the request reads ticks and texts by
// object name) and may override startClean. Each opening puts every named
// control back as built, then runs the load step: the stock-keeping
// locations with the workstation's default chosen, every picker today, and
// the variant's caption and controls. The menu item sets the variant by
// name through the property Variant before the opening.

#include "platform/forms/form.h"
#include "reports/reportrequest.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <functional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QPushButton;
namespace inv {
class FieldChecks;
}

namespace reports {

enum class Outcome { Refused, Failed, Shown };

// Runs the OK road of `variant` for `request`. `closeDialog` runs as soon
// as the viewer is open.
Outcome runReport(const ReportVariant &variant, const ReportRequest &request,
                  const std::function<void()> &closeDialog = {});

// The export folder: "My Documents" under USERPROFILE when it is set, else
// the user's documents folder. The file: the base name, the time
// "yyyy.MM.dd.hh.mm.ss" and ".xlsx" (".txt" for a text export).
QString exportFolder();
QString exportPath(const QString &baseName, const QDateTime &at, ExportKind kind = ExportKind::Workbook);
// Asks whether to export CurrentReport and writes it on Yes, telling where.
void offerExport(const QString &baseName, const QDateTime &at, ExportKind kind = ExportKind::Workbook);

// Test seams: the viewer the road opens (modInventory::ShowReportViewer
// when none is set) and the clock of the pickers and the export names.
using ViewerOpener = std::function<void(bool groupTree, const QString &caption)>;
void setViewerOpener(ViewerOpener opener);
using Clock = std::function<QDateTime()>;
void setClock(Clock clock);
QDateTime now();

struct Picker {
    // Year: "yyyy", no later than the moment the dialog opens.
    enum Kind { Month, Day, Year };
    QString name;
    QString label;
    QString labelName;
    Kind kind = Month;
};

struct DialogSpec {
    QString caption;
    QList<Picker> pickers{};
    QList<ReportVariant> variants{};  // the first is the default
    // The typing rules (upper case, no apostrophe); without them Enter
    // still moves on from a field and presses a focused button.
    bool keyRules = true;
    // The location box lists the signed-in user's own locations, not every
    // stock-keeping one.
    bool userLocationsOnly = false;
};

class ReportDialog : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString Variant READ variantName WRITE setVariantName)
public:
    explicit ReportDialog(const DialogSpec &spec, QWidget *parent = nullptr);

    const DialogSpec &spec() const { return desc; }
    QString variantName() const { return chosen; }
    // Takes effect at once on an open dialog (a modeless one asked again).
    void setVariantName(const QString &name);
    bool knowsVariant(const QString &name) const;
    const ReportVariant &variant() const;

    // The criteria as the controls hold them now; a dialog with controls
    // the request does not read by itself adds them.
    virtual ReportRequest request() const;
    virtual void OK();

    QComboBox *cboLocation;
    QPushButton *cmdOK;      // cmdOptions_0
    QPushButton *cmdCancel;  // cmdOptions_1
    QDateEdit *picker(const QString &name) const { return pickers.value(name); }

protected:
    void Load() override;
    void showEvent(QShowEvent *event) override;
    // Controls of the dialog's own, below the pickers.
    QGridLayout *body() const { return grid; }
    int nextRow() const;
    // After the controls went back to their design and before the load step.
    virtual void startClean() {}
    // After the variant's caption and controls were applied, at each
    // opening and when the variant changes on an open dialog.
    virtual void variantApplied() {}
    // After the location box's check ran as the focus left it.
    virtual void locationChecked(bool /*accepted*/) {}

private:
    struct DesignState {
        bool visible, enabled, checked;
        QString text;
    };
    void keepDesign();
    void restoreDesign();
    void applyVariant();
    bool checkLocation();

    const DialogSpec &desc;
    QString chosen;
    QGridLayout *grid;
    inv::FieldChecks *checks;
    QHash<QString, QDateEdit *> pickers;
    QHash<QWidget *, DesignState> design;
};

template <const DialogSpec &Spec>
class ReportDialogOf : public ReportDialog {
public:
    ReportDialogOf() : ReportDialog(Spec) {}
};

}  // namespace reports
