/*
 * Drives date pickers and editable combo boxes through simulated key presses, so the widgets' own
 * key and focus handling runs.
 */
#include "common/keytyping.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

namespace testkeys {

void typeDate(QDateEdit *picker, const QDate &day)
{
    picker->setFocus();
    // The day is keyed section by section, whatever order the picker displays: 1 March 2024 is
    // typed as "03", "01", "2024".
    for (const auto &[section, text] : {std::pair{QDateTimeEdit::MonthSection, day.toString(QStringLiteral("MM"))},
                                        std::pair{QDateTimeEdit::DaySection, day.toString(QStringLiteral("dd"))},
                                        std::pair{QDateTimeEdit::YearSection, day.toString(QStringLiteral("yyyy"))}}) {
        picker->setSelectedSection(section);
        QTest::keyClicks(picker, text);
    }
}

void typeAndLeave(QComboBox *box, const QString &text)
{
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
    // Tab goes to whichever widget holds the focus after typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

}  // namespace testkeys
