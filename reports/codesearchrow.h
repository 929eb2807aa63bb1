#pragma once
// A code box with its "..." search button and the locked name beside it, as
// the ledger dialogs have for a supplier or an item. Enter in the box, a
// click on "..." and leaving the box run the search; when the box is left
// and the search found nothing, the focus stays in the box.
//
//   const auto row = reports::addCodeSearchRow(this, body(), nextRow(), {"Supplier", "lblSupplier",
//       "txtSupplierCode", "txtSupplierName"}, cmdCancel, [this] { return SearchSupplier(); });
//
//   bool SearchSupplier() {
//       return reports::searchCode(txtSupplierCode, txtSupplierName, [&]() -> std::optional<reports::Found> {...});
//   }

#include <QString>
#include <functional>
#include <optional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace reports {

struct CodeSearchNames {
    QString label, labelName, codeName, nameName;
};

struct CodeSearchRow {
    QLineEdit *code;
    QPushButton *search;  // cmdSearch
    QLineEdit *name;
};

// `search` gives false when a typed code found nothing.
CodeSearchRow addCodeSearchRow(QWidget *dialog, QGridLayout *grid, int row, const CodeSearchNames &names,
                               QWidget *cancel, std::function<bool()> search);

// A code and its name, as a search found them.
struct Found {
    QString code, name;
};

// The search of a code box: an empty box clears the name and is accepted;
// else `find` runs (it may show a pick list): a find writes the code and the
// name, none changes nothing and gives false; an error is shown and leaves
// both boxes as they were.
bool searchCode(QLineEdit *code, QLineEdit *name, const std::function<std::optional<Found>()> &find);

}  // namespace reports
