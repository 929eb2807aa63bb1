/*
 * Checks report exports from the outside: it drives the viewer's save dialog and reads the written
 * .xlsx back as plain text. readSheet() pulls two XML parts out of the archive and resolves shared
 * strings into a map from cell reference to value. lines() arranges that map into rows and
 * columns, filling the gaps.
 */
#include "common/workbook.h"

#include "platform/report/reportviewer.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QXmlStreamReader>

namespace workbook {

QMap<QString, QString> readSheet(const QString &xlsx, QString *sheetXml)
{
    // Needs the unzip program on the path. If it cannot start or the part is absent, the output is
    // empty and the sheet reads as having no cells.
    auto unzip = [&](const char *part) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QLatin1String(part)});
        p.waitForFinished();
        return p.readAllStandardOutput();
    };
    QStringList shared;
    QXmlStreamReader strings(unzip("xl/sharedStrings.xml"));
    // readNextStartElement() also returns false at each closing tag, so atEnd() decides when to
    // stop. The position of a text in the list is the number a shared cell holds.
    while (strings.readNextStartElement() || !strings.atEnd()) {
        if (strings.isStartElement() && strings.name() == QLatin1String("t"))
            shared << strings.readElementText();
        else if (!strings.isStartElement())
            strings.readNext();
    }
    const QByteArray sheetBytes = unzip("xl/worksheets/sheet1.xml");
    if (sheetXml)
        *sheetXml = QString::fromUtf8(sheetBytes);
    QMap<QString, QString> cells;
    QXmlStreamReader sheet(sheetBytes);
    QString ref;
    bool isShared = false;
    // A value element follows its cell element, so ref and isShared carry over from one to the
    // other. A cell without a value gets no entry in the map.
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        if (sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value(QLatin1String("r")).toString();
            isShared = sheet.attributes().value(QLatin1String("t")) == QLatin1String("s");
        } else if (sheet.name() == QLatin1String("v")) {
            const QString v = sheet.readElementText();
            cells[ref] = isShared ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}

QStringList lines(const QString &xlsx)
{
    static const QRegularExpression reference(QStringLiteral("^([A-Z]+)(\\d+)$"));
    QMap<int, QMap<int, QString>> rows;
    for (const auto &[ref, value] : readSheet(xlsx).asKeyValueRange()) {
        const auto m = reference.match(ref);
        int col = 0;
        // Column letters are digits in base 26 with A as 1: "AB" gives 1 x 26 + 2 = 28, stored as
        // column 27 counting from 0.
        for (const QChar ch : m.captured(1))
            col = col * 26 + (ch.unicode() - 'A' + 1);
        rows[m.captured(2).toInt()][col - 1] = value;
    }
    QStringList out;
    const int last = rows.isEmpty() ? 0 : rows.lastKey();
    for (int r = 1; r <= last; ++r) {
        const QMap<int, QString> cells = rows.value(r);
        QStringList line;
        const int width = cells.isEmpty() ? 0 : cells.lastKey() + 1;
        for (int c = 0; c < width; ++c)
            line << cells.value(c);
        out << line.join(QStringLiteral(" | "));
    }
    return out;
}

bool exportFromViewer(inv::report::ReportViewer *viewer, const QString &path)
{
    bool shown = false;
    // The timer is set before the trigger because the modal dialog blocks trigger() until it
    // closes; the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    viewer->findChild<QAction *>(QStringLiteral("cmdExport"))->trigger();
    return shown;
}

}  // namespace workbook
