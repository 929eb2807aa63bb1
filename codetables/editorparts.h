#pragma once
// The parts that the code-table editors and the item-list editors share, so
// both designs keep one look: the "Options" frame with its option buttons
// and the "&Save" / "&Cancel" row of the edit tab.
//
//   QGroupBox *options = codetables::optionsFrame(this, {"&New", "&Edit", "&Refresh", "&Print", "&Close"},
//                                                 cmdOptions);   // a nullptr caption leaves that index out
//   edit->addLayout(codetables::saveCancelRow(fraEdit, cmdSave, cmdCancel));

#include <QString>
#include <array>

class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace codetables {

// The frames' captions: Arial 9 bold, dark blue; what they hold keeps the window's font.
extern const QString FrameCaptionStyle;

// The frame "Options" (object name Frame2_0) with a button per caption,
// named cmdOptions_<index>, stored in `buttons`.
QGroupBox *optionsFrame(QWidget *parent, const std::array<const char *, 5> &captions, QPushButton *(&buttons)[5]);

// "&Save" (cmdSave) and "&Cancel" (cmdCancel) at the right of a row.
QHBoxLayout *saveCancelRow(QWidget *parent, QPushButton *&save, QPushButton *&cancel);

}  // namespace codetables
