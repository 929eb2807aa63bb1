#pragma once
// A filled report: pages of positioned items in points (1/72 inch), the
// group tree, and the detail rows for spreadsheet exports.

#include "platform/db/db.h"

#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace inv::report {

struct FontSpec {
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec &) const = default;
};

struct Item {
    enum Kind : quint8 { Text, Line, Fill } kind = Text;
    quint8 font = 0;       // index into Document::fonts
    quint8 align = 0;      // 0 left, 1 centre, 2 right
    QRectF rect;           // a line runs along the rect's top edge
    QString text;
};

struct Page {
    QVector<Item> items;
};

struct GroupNode {
    int level = 0;  // 0 outermost
    QString label;
    int page = 0;   // 0-based
};

// The detail rows as a table: group values first, then the columns.
struct DataTable {
    QStringList headings;
    QStringList formats;       // one per heading
    QVector<QVariantList> rows;
};

struct Document {
    QString title;
    QPageSize::PageSizeId pageId = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF pageSize;           // points, as oriented
    double contentLeft = 0;    // the left margin, points
    double charWidth = 5;      // points per character in text exports
    QVector<FontSpec> fonts;
    QVector<Page> pages;
    QVector<GroupNode> groups;
    DataTable data;
};

}  // namespace inv::report
