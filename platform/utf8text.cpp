/*
 * Decodes in one stateless pass, so a sequence cut off at the end counts as an error.
 */
#include "platform/utf8text.h"

#include <QStringDecoder>

namespace inv {

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError())
        return std::nullopt;
    return text;
}

}  // namespace inv
