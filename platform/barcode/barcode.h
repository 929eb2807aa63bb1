#pragma once
// Barcode pictures drawn with zint: a picture for the screen or the printer,
// and the same symbol written to a file by zint itself (the file kind by its
// extension: .emf, .svg, .png, .eps).
//
//   const QImage picture = inv::barcodeImage("4800016644290", inv::Symbology::Ean13);
//   const inv::Symbology drawnAs = inv::drawableSymbology("48A0016644290", inv::Symbology::Ean13);  // Code128
//   inv::writeBarcodeFile("4800016644290", drawnAs, dataFolder + "/Barcode.emf");

#include <QImage>
#include <QString>

namespace inv {

// The symbologies the program draws, numbered as its screens number them.
enum class Symbology { Code39 = 0, Code128 = 5, Ean13 = 14 };

// `wanted` when zint can draw `data` in it, else Code 128, which draws any text.
Symbology drawableSymbology(const QString &data, Symbology wanted);

// The symbol with its text below, black on white; null when zint refuses
// the data (an empty text, say).
QImage barcodeImage(const QString &data, Symbology symbology = Symbology::Code128);

// Writes the symbol to `path`, replacing the file; false when it could not
// be written (or zint refuses the data).
bool writeBarcodeFile(const QString &data, Symbology symbology, const QString &path);

}  // namespace inv
