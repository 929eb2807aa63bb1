#include "platform/kit/cellpainter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

namespace inv {

void CellPainter::paint(QPainter *painter, const QStyleOptionViewItem &given, const QModelIndex &index) const
{
    const std::optional<CellLook> found = look(index);
    if (!found || found->picture) {
        QStyledItemDelegate::paint(painter, given, index);
        return;
    }
    const CellLook &look = *found;
    QStyleOptionViewItem option = given;
    adjust(option, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QString shown = look.shown.isNull() ? QString() : displayText(look.shown, option.locale);
    QFont font = option.font;
    if (look.bold)
        font.setBold(true);
    // The text placed as the style places it.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = option.rect.adjusted(margin, 0, -margin, 0);
    QTextOption placing;
    placing.setWrapMode(QTextOption::ManualWrap);
    placing.setTextDirection(option.direction);
    placing.setAlignment(QStyle::visualAlignment(option.direction, look.alignment));
    // The glyphs shaped to lay the line out are kept to draw it with.
    QTextLayout text;
    text.setCacheEnabled(true);
    QTextLine line;
    const auto layOut = [&](const QString &cut) {
        text.setText(cut);
        text.setFont(font);
        text.setTextOption(placing);
        text.beginLayout();
        line = text.createLine();
        if (line.isValid())
            line.setLineWidth(room.width());
        const bool oneLine = !line.isValid() || !text.createLine().isValid();
        text.endLayout();
        return oneLine;
    };
    if (!shown.isEmpty()) {
        // A text far too long for its room is cut first, so that only
        // the cut text is shaped to lay it out; a text that might fit is
        // laid out whole and cut only if it does not.
        const bool cutFirst = farTooLong(shown, font, room.width(), option.direction);
        if (!layOut(cutFirst ? QFontMetrics(font).elidedText(shown, option.textElideMode, room.width()) : shown)) {
            QStyledItemDelegate::paint(painter, given, index);
            return;
        }
        if (!cutFirst && line.isValid() && line.naturalTextWidth() > room.width())
            layOut(QFontMetrics(font).elidedText(shown, option.textElideMode, room.width()));
    }
    // The background, the text, then the focus frame over them, in the
    // style's order. A cell neither selected nor coloured has no
    // background of its own: the view has drawn its row's.
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        QStyleOptionViewItem back = styled(given, index);
        back.state &= ~QStyle::State_HasFocus;
        style->drawControl(QStyle::CE_ItemViewItem, &back, painter, widget);
    } else if (look.back.isValid()) {
        painter->fillRect(option.rect, look.back);
    }
    if (line.isValid() && line.textLength() > 0) {
        QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const QColor colour = selected              ? option.palette.color(group, QPalette::HighlightedText)
                              : look.fore.isValid() ? look.fore
                                                    : option.palette.color(group, QPalette::Text);
        const QPen kept = painter->pen();
        painter->setPen(colour);
        const QRect placed =
            QStyle::alignedRect(option.direction, look.alignment, text.boundingRect().size().toSize(), room);
        line.draw(painter, placed.topLeft());
        painter->setPen(kept);
    }
    if (option.state & QStyle::State_HasFocus) {
        const QStyleOptionViewItem opt = styled(given, index);
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = opt.palette.color(enabled ? QPalette::Normal : QPalette::Disabled,
                                                  selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

// Whether `text` is surely cut in `room` pixels, told from its length
// alone. Only a text of one line laid out left to right, and without
// blanks at its end (which the layout leaves out of its width), is told
// so: cutting it first cuts it where laying it out whole and then
// cutting it would.
bool CellPainter::farTooLong(const QString &text, const QFont &font, int room, Qt::LayoutDirection direction) const
{
    if (direction != Qt::LeftToRight || text.back().isSpace())
        return false;
    if (measured.average == 0 || font != measured.font)  // measuring it takes as long as shaping a word
        measured = {font, QFontMetrics(font).averageCharWidth()};
    if (qint64(text.size()) * measured.average <= qint64(room) * 5 / 4)
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

void CellPainter::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    adjust(*option, index);
}

// The style's option for a cell, its text left out (drawn above): for
// the highlight and the focus frame, which the style draws.
QStyleOptionViewItem CellPainter::styled(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasDisplay;
    return opt;
}

}  // namespace inv
