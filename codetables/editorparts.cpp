/*
 * Creates plain widgets and connects no signals: the callers get the button pointers through
 * reference parameters and wire them up themselves.
 */
#include "codetables/editorparts.h"

#include "platform/forms/form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace codetables {

using inv::twips;

const QString FrameCaptionStyle = QStringLiteral("QGroupBox { font: bold 9pt \"Arial\"; color: #000080; }");

// An entry of `buttons` is written only where its caption is not null; a skipped one keeps what
// the caller's array held. Positions do not close up: with a null fourth caption the fifth button
// is still buttons[4] and cmdOptions_4.
QGroupBox *optionsFrame(QWidget *parent, const std::array<const char *, 5> &captions, QPushButton *(&buttons)[5])
{
    auto *frame = new QGroupBox(QStringLiteral("Options"), parent);
    frame->setObjectName(QStringLiteral("Frame2_0"));
    frame->setStyleSheet(FrameCaptionStyle);
    frame->setFixedWidth(twips(1545));
    auto *column = new QVBoxLayout(frame);
    column->setSpacing(twips(90));
    for (int i = 0; i < 5; ++i) {
        if (!captions[i])
            continue;
        buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), frame);
        buttons[i]->setObjectName(QStringLiteral("cmdOptions_%1").arg(i));
        buttons[i]->setFixedSize(twips(1275), twips(390));
        column->addWidget(buttons[i], 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return frame;
}

// The buttons belong to `parent` at once, but the row comes back without an owner, so the caller
// must add it to a layout.
QHBoxLayout *saveCancelRow(QWidget *parent, QPushButton *&save, QPushButton *&cancel)
{
    save = new QPushButton(QStringLiteral("&Save"), parent);
    save->setObjectName(QStringLiteral("cmdSave"));
    cancel = new QPushButton(QStringLiteral("&Cancel"), parent);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : {save, cancel}) {
        b->setFixedSize(twips(1140), twips(390));
        row->addWidget(b);
    }
    return row;
}

}  // namespace codetables
