#pragma once
// "User Settings": the user-rights editor. The user list (a last-name search
// above it) picks the user; three tabs show and change that user's locations,
// transaction and master-file rights (stored box by box as they change) and
// report rights (stored on "Save"). Loading a user stores nothing. While the
// list holds no user the tabs are disabled. Escape closes the editor from any
// control; the editor has no other key rules.

#include "platform/forms/form.h"
#include "settings/rightstab.h"

#include <QHash>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QGroupBox;
namespace inv { class ListGrid; }

class frmUserSettings : public inv::Form {
    Q_OBJECT
public:
    explicit frmUserSettings(QWidget *parent = nullptr);
    ~frmUserSettings() override;

    // The user of the list's current row; empty while the list holds none.
    QString currentUser() const;

protected:
    void Load() override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildLocationTab();
    QWidget *buildRestrictionsTab();
    QWidget *buildReportsTab();
    QCheckBox *rightBox(int option, const char *name, const QString &caption);

    void InitializeGrid();
    void setUserColumnWidths();
    void showUsers(const inv::Rows &users);
    void search();
    void loadCurrentUser();
    void showRestrictions();
    void showLocations(const QList<settings::UserLocation> &available, const QList<settings::UserLocation> &assigned);
    void reloadRestrictions();
    void reloadLocations();
    void changeLocations(QTreeWidget *list, bool give);
    void saveReports();
    // Runs a change of the "Restrictions" tab; a failure shows the
    // database's text and the boxes show what is stored.
    void runRightsChange(const std::function<void()> &change);

    QLineEdit *txtSearch;
    inv::ListGrid *flexMSH;
    QTabWidget *sstab;
    // "&Location"
    QTreeWidget *lvLocations;
    QTreeWidget *lvAdded;
    QPushButton *cmdAdd;
    QPushButton *cmdRemove;
    QCheckBox *chkAll;
    // "Restrictions"
    QHash<int, QCheckBox *> rightBoxes;  // by option number
    QCheckBox *chkCheckAll;
    QLineEdit *txtPrefixPO;
    // "Reports"
    QList<QCheckBox *> chkReports;
    QPushButton *cmdSaveRepSet;
    QPushButton *cmdSelectAll;
    QPushButton *cmdClearAll;

    std::unique_ptr<settings::RightsTab> rights;
    bool filling = false;  // the grid is being filled: its current cell moves by itself
};
