#pragma once
// Paints a grid's cells as the style's item painting does, from what the
// grid's model gives for a cell in one visit and with its text shaped once:
// the style's item painting copies a style option for every cell, asks the
// model role by role and lays the text out three times or more (to size,
// place, cut and draw it), most of the time a grid's cells take to show. A
// text too long for its column is cut with "..." as the style cuts it; a
// cell with a picture, or a text of more than one line, is left to the
// style. The frame of the current cell and a selected cell's highlight are
// drawn by the style.

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <QVariant>
#include <optional>

namespace inv {

// What a cell is painted from.
struct CellLook {
    QVariant shown;     // the value it shows (its DisplayRole)
    QColor back, fore;  // its own colours; invalid: the view's
    bool bold = false;
    Qt::Alignment alignment;
    bool picture = false;  // a cell with a picture is left to the style
};

class CellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // The look of cell `index`; none leaves the cell to the style.
    virtual std::optional<CellLook> look(const QModelIndex &index) const = 0;
    // The view's option for a cell as the grid paints it, whether the
    // painting is this class's or the style's: a grid that changes it does
    // so here.
    virtual void adjust(QStyleOptionViewItem &, const QModelIndex &) const {}
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    bool farTooLong(const QString &text, const QFont &font, int room, Qt::LayoutDirection direction) const;
    // `option` as the view gives it, not yet adjusted.
    QStyleOptionViewItem styled(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    struct Measured {
        QFont font;
        int average = 0;
    };
    mutable Measured measured;
};

}  // namespace inv
