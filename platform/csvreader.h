#pragma once
// Reads comma-separated text: fields in double quotes may hold commas, line
// breaks (kept as LF) and doubled quotes (""); lines end with LF or CRLF; UTF-8 with or
// without its byte-order mark. Each record carries the line it starts on, so
// that a refusal can name it.

#include <QList>
#include <QStringList>

namespace inv {

struct CsvRecord {
    int line = 0;  // 1 for the file's first line
    QStringList fields;
};

struct CsvText {
    QList<CsvRecord> records;  // blank lines are left out
    // Empty when the text was read whole; else what is wrong and where
    // ("line 7: a quoted field is not closed").
    QString fault;
};

CsvText readCsv(const QByteArray &utf8);

}  // namespace inv
