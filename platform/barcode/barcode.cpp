/*
 * Encodes text with zint and hands the symbol on as a picture or a file. Each public function goes
 * through encoded(), whose null pointer means zint refused the data, and tests that before using
 * the symbol. Every call builds its own symbol and frees it on return, so no state is shared.
 */
#include "platform/barcode/barcode.h"

#include <QByteArray>
#include <QFile>
#include <memory>
#include <zint.h>

namespace inv {

namespace {

using SymbolPtr = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

int zintSymbology(Symbology s)
{
    switch (s) {
    case Symbology::Code39: return BARCODE_CODE39;
    case Symbology::Ean13: return BARCODE_EANX;
    case Symbology::Code128: break;
    }
    return BARCODE_CODE128;
}

// A symbol holding `data` encoded, or null when zint refuses it.
SymbolPtr encoded(const QString &data, Symbology symbology)
{
    SymbolPtr symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol || data.isEmpty())
        return SymbolPtr(nullptr, &ZBarcode_Delete);
    symbol->symbology = zintSymbology(symbology);
    symbol->show_hrt = 1;
    const QByteArray bytes = data.toUtf8();
    // Codes below ZINT_ERROR are at most warnings and leave a usable symbol.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()))
        >= ZINT_ERROR)
        return SymbolPtr(nullptr, &ZBarcode_Delete);
    return symbol;
}

}  // namespace

Symbology drawableSymbology(const QString &data, Symbology wanted)
{
    return encoded(data, wanted) ? wanted : Symbology::Code128;
}

QImage barcodeImage(const QString &data, Symbology symbology)
{
    SymbolPtr symbol = encoded(data, symbology);
    if (!symbol || ZBarcode_Buffer(symbol.get(), 0) >= ZINT_ERROR)
        return {};
    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB32);
    const unsigned char *px = symbol->bitmap;
    // The bitmap is rows of red, green and blue bytes without padding, so px just moves on by 3
    // per pixel.
    for (int y = 0; y < symbol->bitmap_height; ++y)
        for (int x = 0; x < symbol->bitmap_width; ++x, px += 3)
            image.setPixel(x, y, qRgb(px[0], px[1], px[2]));
    return image;
}

bool writeBarcodeFile(const QString &data, Symbology symbology, const QString &path)
{
    SymbolPtr symbol = encoded(data, symbology);
    if (!symbol)
        return false;
    const QByteArray file = QFile::encodeName(path);
    // outfile must also hold the closing zero; qstrncpy would cut a longer name and the symbol
    // would land in another file.
    if (file.size() >= int(sizeof symbol->outfile))
        return false;
    qstrncpy(symbol->outfile, file.constData(), sizeof symbol->outfile);
    return ZBarcode_Print(symbol.get(), 0) < ZINT_ERROR;
}

}  // namespace inv
