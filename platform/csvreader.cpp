/*
 * Splits CSV text into records in one pass over its characters, after a strict UTF-8 decoding. Two
 * flags tell an open quoted field from one just closed; endField and endRecord move the finished
 * text into the result. The first fault ends the reading, and records completed before it stay in
 * the result beside the fault.
 */
#include "platform/csvreader.h"

#include "platform/utf8text.h"

namespace inv {

CsvText readCsv(const QByteArray &utf8)
{
    CsvText result;
    const std::optional<QString> decoded = strictUtf8(utf8);
    if (!decoded) {
        result.fault = QStringLiteral("the file is not UTF-8 text");
        return result;
    }
    QString text = *decoded;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    int line = 1;
    CsvRecord record{line, {}};
    QString field;
    bool quoted = false;       // inside a quoted field
    bool wasQuoted = false;    // the current field was quoted and has been closed
    bool recordHasText = false;
    auto endField = [&] {
        record.fields << field;
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        // Drops lines that are empty or only spaces. A comma or a quote counts as text, so "," is
        // kept as two empty fields.
        if (recordHasText)
            result.records << record;
        record = CsvRecord{line, {}};
        recordHasText = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // A doubled quote stands for one: "x""y" gives x"y, and the second is skipped so
                // that it cannot close the field.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                continue;  // a line break in a field is kept as LF, whatever the file's lines end with
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            if (!field.isEmpty() || wasQuoted) {
                result.fault = QStringLiteral("line %1: a quote inside a field that does not start with one")
                                   .arg(line);
                return result;
            }
            quoted = true;
            recordHasText = true;
        } else if (c == u',') {
            endField();
            recordHasText = true;
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            continue;  // the CR of a CRLF
        } else if (c == u'\n') {
            // Counted before endRecord, which stamps the next record with this number.
            ++line;
            endRecord();
        } else {
            if (wasQuoted) {
                result.fault = QStringLiteral("line %1: text after a quoted field's closing quote").arg(line);
                return result;
            }
            field += c;
            if (!c.isSpace())
                recordHasText = true;
        }
    }
    if (quoted) {
        // Names the line where the record began, since `line` has by now run on to the end of the
        // text.
        result.fault = QStringLiteral("line %1: a quoted field is not closed").arg(record.line);
        return result;
    }
    // Takes in a last line without a line break; after a final break the record is empty and is
    // dropped.
    endRecord();
    return result;
}

}  // namespace inv
