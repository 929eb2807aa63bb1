#pragma once
// The printer chosen in "Printer Setup", kept for the rest of the run. Every
// report printed afterwards goes to it (its name, or the file it prints to);
// each report keeps the page size and orientation of its template, which its
// layout is drawn for.
//
//   QPrinter printer(QPrinter::HighResolution);
//   inv::report::useChosenPrinter(printer);   // before the page settings
//   printer.setPageSize(...);

#include <QPrinter>

namespace inv::report {

// The one printer object that the printer set-up dialog edits.
QPrinter &chosenPrinter();

// Points `printer` at the chosen printer; without a choice it stays on the
// system's default printer.
void useChosenPrinter(QPrinter &printer);

}  // namespace inv::report
