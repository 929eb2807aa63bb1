#include "platform/kit/linearea.h"

#include "platform/kit/fieldchecks.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/namedcontrols.h"
#include "platform/msgbox.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace inv {

namespace {

// Rows of the grid shown at once: a new line below them scrolls the grid.
constexpr int ShownAfterOk = 8;
constexpr int ShownAfterAdd = 7;

}  // namespace

LineArea::LineArea(Spec s, QObject *parent) : LineEntry(s.grid, parent), spec(std::move(s))
{
    grid->installEventFilter(this);
    if (spec.keys)
        spec.keys->exempt(grid);
    connect(spec.ok, &QPushButton::clicked, this, &LineArea::okClicked);
    const auto enableOk = [this] {
        if (!filling)
            spec.ok->setEnabled(true);
    };
    for (QWidget *box : std::as_const(spec.okEnablers)) {
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            connect(edit, &QLineEdit::textChanged, this, enableOk);
        else if (auto *date = qobject_cast<QDateTimeEdit *>(box))
            connect(date, &QDateTimeEdit::dateTimeChanged, this, enableOk);
    }
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (filling || !current.isValid() || current.row() == previous.row())
                    return;
                showLine();
                showCounter();
            });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        showLine();
        spec.code->setFocus();
        showCounter();
    });
}

void LineArea::layOut(QWidget *area, QWidget *boxes, QWidget *figures, const QString &totalCaption)
{
    counter = namedBox("txtLineCounter", true);
    counter->setFixedWidth(70);
    totalShown = namedBox("txtTotalCounter", true);
    totalShown->setAlignment(Qt::AlignRight);
    add = namedButton("cmdAdd", QStringLiteral("&Add"));
    del = namedButton("cmdDelete", QStringLiteral("&Delete"));
    buttons = new QGroupBox;
    buttons->setObjectName(QStringLiteral("fraButton1"));
    buttons->setFlat(true);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(add);
    row->addWidget(del);
    auto *foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Line:")));
    foot->addWidget(counter);
    foot->addWidget(new QLabel(totalCaption));
    foot->addWidget(totalShown);
    foot->addStretch();
    foot->addWidget(buttons);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(boxes);
    column->addWidget(figures);
    column->addWidget(grid, 1);
    column->addLayout(foot);
    connect(add, &QPushButton::clicked, this, &LineArea::addClicked);
    connect(del, &QPushButton::clicked, this, &LineArea::deleteClicked);
    if (spec.totalColumn >= 0)
        addTotal(totalShown, spec.totalColumn, CellFormat::number(4, true));
}

QGroupBox *LineArea::makeItemFigures(QLineEdit *&onHand, QLineEdit *&onOrder, QLineEdit *&listCost, QLineEdit *&packing,
                                     QLineEdit *&averageCost)
{
    auto *frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("fraItemInfo"));
    frame->setEnabled(false);
    auto *grid = new QGridLayout(frame);
    int c = 0;
    for (const auto &[caption, box, name] :
         {std::tuple{"Current Stock", &onHand, "txtOnhand"}, std::tuple{"On Order", &onOrder, "Text2"},
          std::tuple{"List Cost", &listCost, "txtListCost"}, std::tuple{"Packing", &packing, "txtPacking"},
          std::tuple{"Average Cost", &averageCost, "txtAverageCost"}}) {
        *box = namedBox(name, true);
        grid->addWidget(new QLabel(QString::fromLatin1(caption)), 0, c);
        grid->addWidget(*box, 1, c++);
    }
    return frame;
}

int LineArea::currentRow() const { return qMax(grid->row(), grid->fixedRows()); }

bool LineArea::isNewLine() const { return grid->text(currentRow(), spec.codeColumn).trimmed().isEmpty(); }

bool LineArea::refusedAsDuplicate()
{
    const QString code = spec.code->text().trimmed();
    QString lot;
    for (const Binding &b : std::as_const(bindings))
        if (b.column == spec.lotColumn)
            if (auto *edit = qobject_cast<QLineEdit *>(b.box))
                lot = edit->text().trimmed();
    const int current = grid->currentIndex().isValid() ? grid->row() : -1;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r) {
        if (r == current || isDeleted(r) || grid->text(r, spec.codeColumn).trimmed() != code)
            continue;
        if (!lot.isEmpty() && grid->text(r, spec.lotColumn).trimmed() != lot)
            continue;
        MsgBox(lot.isEmpty() ? QStringLiteral("Item is already entered.  Please select another item!")
                             : QStringLiteral("Item with LOT # ") + lot +
                                   QStringLiteral(" is already entered.  Please select another item!"),
               QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
        spec.code->setFocus();
        return true;
    }
    return false;
}

void LineArea::scrollToEnd(int shownRows)
{
    if (grid->rows() - 1 > shownRows)
        grid->setTopRow(grid->rows() - shownRows);
}

void LineArea::okClicked()
{
    if (!FieldChecks::settleFocusedField())
        return;
    const int r = currentRow();
    if (isNewLine() && refusedAsDuplicate())
        return;
    if (spec.check && !spec.check())
        return;
    const bool wasLast = r == grid->rows() - 1;
    {
        const Filling quiet(*this);
        write(r);
        if (spec.written)
            spec.written(r);
        if (wasLast) {
            grid->addRow();
            grid->setCurrentCell(grid->rows() - 1, 0);
            scrollToEnd(ShownAfterOk);
        }
    }
    if (wasLast) {
        showLine();
        if (spec.code->isEnabled() && spec.code->isVisible())
            spec.code->setFocus();
    } else {
        grid->setFocus();
    }
    spec.ok->setEnabled(false);
    refresh();
    showCounter();
}

void LineArea::showLine()
{
    const int r = currentRow();
    {
        const FieldChecks::Suspend quiet(*spec.checks);
        const Filling filled(*this);
        show(r);
        // A line with no expiry recorded shows the present one, as a new line does.
        for (const Binding &b : std::as_const(bindings))
            if (auto *date = qobject_cast<QDateTimeEdit *>(b.box); date && grid->text(r, b.column).trimmed().isEmpty())
                date->setDateTime(QDateTime::currentDateTime());
        if (spec.shown)
            spec.shown(r);
    }
    if (spec.itemShown)
        spec.itemShown();
}

void LineArea::showCounter()
{
    if (counter)
        counter->setText(QStringLiteral(" %1/ %2").arg(grid->row()).arg(grid->rows() - 1));
}

void LineArea::startAt(int row)
{
    {
        const Filling quiet(*this);
        grid->setCurrentCell(row, 0);
    }
    showLine();
    refresh();
    showCounter();
}

void LineArea::addClicked()
{
    if (spec.mayAdd && !spec.mayAdd())
        return;
    {
        const Filling quiet(*this);
        grid->setCurrentCell(grid->rows() - 1, 0);
        scrollToEnd(ShownAfterAdd);
    }
    showLine();
    showCounter();
    if (spec.code->isEnabled() && spec.code->isVisible())
        spec.code->setFocus();
}

void LineArea::deleteClicked()
{
    const int r = grid->row();
    {
        const Filling quiet(*this);
        if (r >= grid->fixedRows() && r < grid->rows() - 1)
            remove(r);
    }
    grid->setFocus();
    showLine();
    refresh();
    showCounter();
}

bool LineArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid) {
        if (event->type() == QEvent::FocusIn && spec.keys) {
            spec.keys->setEnabled(false);
        } else if (event->type() == QEvent::FocusOut && spec.keys) {
            spec.keys->setEnabled(true);
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                showLine();
                spec.code->setFocus();
                showCounter();
                return true;
            }
            if (key->text() == QLatin1String(".")) {
                deleteClicked();
                return true;
            }
            if (key->key() == Qt::Key_Delete)
                return true;
        }
    }
    return LineEntry::eventFilter(watched, event);
}

}  // namespace inv
