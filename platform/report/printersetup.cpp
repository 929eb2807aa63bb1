#include "platform/report/printersetup.h"

namespace inv::report {

QPrinter &chosenPrinter()
{
    // Never destroyed: printing objects must not outlive the application
    // object, and this one lives as long as the program.
    static QPrinter *printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

void useChosenPrinter(QPrinter &printer)
{
    const QPrinter &chosen = chosenPrinter();
    if (chosen.outputFormat() == QPrinter::PdfFormat) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chosen.outputFileName());
        return;
    }
    if (!chosen.printerName().isEmpty())
        printer.setPrinterName(chosen.printerName());
    printer.setOutputFileName(chosen.outputFileName());
    printer.setPaperSource(chosen.paperSource());
    printer.setDuplex(chosen.duplex());
    printer.setColorMode(chosen.colorMode());
}

}  // namespace inv::report
