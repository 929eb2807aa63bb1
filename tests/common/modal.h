#pragma once
// Drives a modal dialog from a test: the steps run once the dialog is shown
// and active, inside its own event loop, and end by closing it.
//
//   testmodal::whenShown(dialog, [&] {
//       QTest::keyClicks(txtSearch, "amox");
//       cmdSelect->click();
//   });
//   dialog->pick();

#include <QWidget>
#include <functional>

namespace testmodal {

void whenShown(QWidget *dialog, std::function<void()> steps);

}  // namespace testmodal
