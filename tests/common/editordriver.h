#pragma once
// Works a code-table editor as a person does: its controls found by name,
// its list read by column, records chosen and searched, its buttons clicked.
//
//   EditorDriver e{"frmBuildTerms"};
//   QVERIFY(e.open(db));
//   e.selectCode("2");
//   e.clickEdit();
//   e.box("txtNoDays")->setText("30");
//   e.clickSave();

#include "codetables/codetableeditor.h"
#include "common/editors.h"
#include "platform/forms/form.h"
#include "platform/kit/listgrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

class QMdiArea;

struct EditorDriver {
    const char *name;
    codetables::CodeTableEditor *form = nullptr;

    template <class T>
    T *child(const QString &object) const
    {
        T *w = form->findChild<T *>(object);
        if (!w)
            qFatal("%s has no control %s", name, qPrintable(object));
        return w;
    }
    QLineEdit *box(const QString &object) const { return child<QLineEdit>(object); }
    QPushButton *button(const QString &object) const { return child<QPushButton>(object); }
    QRadioButton *option(const QString &object) const { return child<QRadioButton>(object); }
    QCheckBox *check(const QString &object) const { return child<QCheckBox>(object); }
    inv::ListGrid *grid() const { return child<inv::ListGrid>(QStringLiteral("grdListing")); }
    QTabWidget *tabs() const { return child<QTabWidget>(QStringLiteral("tabBuildFile")); }

    // The editor's instance, shown as a separate window on `db`.
    bool open(inv::Db &db)
    {
        form = testeditors::open(QLatin1String(name), db);
        return form;
    }
    // The instance the main window opened.
    bool find()
    {
        form = qobject_cast<codetables::CodeTableEditor *>(inv::form(QLatin1String(name)));
        return form && form->isVisible();
    }

    QStringList column(int col) const { return testeditors::column(grid(), col); }
    void selectCode(const QString &code) const
    {
        const int row = int(column(0).indexOf(code)) + 1;
        QVERIFY2(row > 0, qPrintable(code));
        grid()->setCurrentCell(row, 0);
    }
    void searchFor(const QString &typed) const
    {
        QLineEdit *search = box(QStringLiteral("txtSearch"));
        search->setFocus();
        search->clear();
        QTest::keyClicks(search, typed);
        QTest::keyClick(search, Qt::Key_Return);
    }
    void clickNew() const { button(QStringLiteral("cmdOptions_0"))->click(); }
    void clickEdit() const { button(QStringLiteral("cmdOptions_1"))->click(); }
    void clickRefresh() const { button(QStringLiteral("cmdOptions_2"))->click(); }
    void clickSave() const { button(QStringLiteral("cmdSave"))->click(); }
    void clickCancel() const { button(QStringLiteral("cmdCancel"))->click(); }

    // Clicks Print and reads what it opened: the caption of the report viewer
    // among the child windows of `area` (empty when none opened), the
    // template's file name, and every text of the filled report.
    struct Printout {
        QString caption;
        QString file;
        QStringList texts;
    };
    Printout print(QMdiArea *area) const;
};
